/*
 * Files a flags field in the open table by linear probing, once however often it is added.
 */
#include "validate/clean_flag_fields.h"

namespace torvex {

void CleanFlagFields::add(std::string_view field, uint64_t field_hash) {
  // Half the places stay free for good, which is what ends the unbounded probing here and in
  // contains.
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
