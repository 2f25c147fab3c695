// The flags field of a point line: split into flags, normalised, converted,
// checked against the flag lists and rules, and rebuilt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "validate/clean_flag_fields.h"
#include "validate/flag_rules.h"
#include "validate/flag_slots.h"

namespace torvex {

struct RunServices;
struct Settings;

// Buffers of the flags check, kept in the validation state only so that their
// storage is reused from one line to the next; every call sets them afresh.
// The rules are the exception: they are prepared from the settings at the
// first flags field of the run and kept (the settings do not change then),
// and so are the classes of the flag names met and the fields found clean.
struct FlagWorkspace {
  std::optional<FlagRules> rules;
  FlagClassCache class_cache;              // kept for the run, as the rules
  CleanFlagFields clean_fields;            // kept for the run, as the rules
  std::array<FlagClass, kFlagSlots> classes;  // the class of each slot's flag
  // Taken by the split for each slot before the first empty one: the length
  // of the flag's name, its hash as normalised, whether its case changes.
  std::array<uint32_t, kFlagSlots> name_hashes;
  std::array<size_t, kFlagSlots> name_lengths;
  std::array<bool, kFlagSlots> recase;
  std::string field;  // a copy of a flags field that is rebuilt where it stands
  FlagSlots slots;    // views into the flags field, or into own
  std::array<std::string, kFlagSlots> own;  // the flags a check changed (case, conversion)
  std::array<std::string_view, kMaxMovedFlags> moved;
  std::string converted;
};

// The flag lists and rules of the run, prepared at the first call.
inline const FlagRules& run_flag_rules(const Settings& settings, FlagWorkspace& work) {
  if (!work.rules) work.rules = prepare_flag_rules(settings);
  return *work.rules;
}

// Checks the flags field where it stands: false when it needs no change (the
// field is written back as it is), true when it changed, with the new field in
// rebuilt. flags must stay valid for the call and must not be rebuilt itself.
// line is the line being validated (for the echo), field_start the zero-based
// position of the flags field in it, system_name the repaired system name
// field (an internet address may stand there).
bool check_flags_in_place(RunServices& ctx, FlagWorkspace& work, const std::string& line, std::string_view flags,
                          std::string& rebuilt, long line_number, size_t field_start, std::string_view system_name);

// Repairs flags in place, as check_flags_in_place judges it.
void check_flags_field(RunServices& ctx, FlagWorkspace& work, const std::string& line, std::string& flags, long line_number,
                       size_t field_start, std::string_view system_name);

}  // namespace torvex
