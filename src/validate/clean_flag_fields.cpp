#include "validate/clean_flag_fields.h"

#include <cstring>

namespace torvex {

uint64_t CleanFlagFields::hash(std::string_view field) {
  // Eight bytes a step, then the rest one by one.
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  uint64_t h = field.size() * kMultiplier;
  size_t i = 0;
  for (; i + 8 <= field.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, field.data() + i, 8);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  for (; i < field.size(); ++i) h = (h ^ static_cast<unsigned char>(field[i])) * kMultiplier;
  return h ^ (h >> 32);
}

bool CleanFlagFields::contains(std::string_view field, uint64_t field_hash) const {
  if (places_.empty()) return false;
  for (size_t i = field_hash % kPlaces;; i = (i + 1) % kPlaces) {
    const Place& place = places_[i];
    if (!place.used) return false;
    if (place.hash == field_hash && place.field == field) return true;
  }
}

void CleanFlagFields::add(std::string_view field, uint64_t field_hash) {
  if (fields_ >= kMaxFields) return;
  if (places_.empty()) places_.resize(kPlaces);
  for (size_t i = field_hash % kPlaces;; i = (i + 1) % kPlaces) {
    Place& place = places_[i];
    if (place.used && place.hash == field_hash && place.field == field) return;
    if (place.used) continue;
    place = {.field = std::string(field), .hash = field_hash, .used = true};
    ++fields_;
    return;
  }
}

}  // namespace torvex
