// Flags fields met before that the flags check left as they were, without a
// report: the same field again needs no check. Only fields without internet
// flags are kept, since whether those stay depends on the system name too;
// every other part of the check depends on the field and the run's rules alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvex {

class CleanFlagFields {
 public:
  // The hash a field is kept under.
  static uint64_t hash(std::string_view field);

  bool contains(std::string_view field, uint64_t field_hash) const;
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

}  // namespace torvex
