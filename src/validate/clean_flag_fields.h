// Flags fields met before that the flags check left as they were, without a
// report: the same field again needs no check. Only fields without internet
// flags are kept, since whether those stay depends on the system name too;
// every other part of the check depends on the field and the run's rules alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace torvex {

class CleanFlagFields {
 public:
  // The hash a field is kept under.
  static uint64_t hash(std::string_view field);

  // Looked up for every flags field of a run, so it stands here to be inlined.
  bool contains(std::string_view field, uint64_t field_hash) const {
    if (places_.empty()) return false;
    for (size_t i = field_hash % kPlaces;; i = (i + 1) % kPlaces) {
      const Place& place = places_[i];
      if (!place.used) return false;
      if (place.hash == field_hash && std::string_view(place.field) == field) return true;
    }
  }
  // Keeps the field while there is room; later fields are checked every time.
  void add(std::string_view field, uint64_t field_hash);

 private:
  // An open table of twice as many places as fields kept, so a look-up ends
  // after a place or two.
  static constexpr size_t kMaxFields = 1024;
  static constexpr size_t kPlaces = 2 * kMaxFields;
  struct Place {
    std::string field;
    uint64_t hash = 0;
    bool used = false;
  };
  std::vector<Place> places_;  // kPlaces, made when the first field is kept
  size_t fields_ = 0;
};

inline uint64_t CleanFlagFields::hash(std::string_view field) {
  // Eight bytes a step; the bytes after the last full step are taken with
  // the eight (or, in a field of four to seven bytes, the four) that end
  // the field and overlap those taken before. Only a field of fewer than four
  // bytes is read byte by byte.
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  const size_t size = field.size();
  const char* bytes = field.data();
  uint64_t h = size * kMultiplier;
  auto mix = [&h](uint64_t word) {
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  };
  auto load = [bytes]<typename Word>(Word, size_t at) {
    Word word;
    std::memcpy(&word, bytes + at, sizeof word);
    return uint64_t{word};
  };
  if (size >= 8) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) mix(load(uint64_t{}, i));
    if (i < size) mix(load(uint64_t{}, size - 8));
  } else if (size >= 4) {
    mix(load(uint32_t{}, 0) << 32 | load(uint32_t{}, size - 4));
  } else {
    uint64_t word = 0;
    for (size_t i = 0; i < size; ++i) word = word << 8 | static_cast<unsigned char>(bytes[i]);
    mix(word);
  }
  return h ^ (h >> 32);
}

}  // namespace torvex
