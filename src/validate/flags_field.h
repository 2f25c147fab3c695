// The flags field of a point line: split into flags, normalised, converted,
// checked against the flag lists and rules, and rebuilt.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "validate/flag_slots.h"

namespace torvex {

struct RunServices;

// Buffers of the flags check, kept in the validation state only so that their
// storage is reused from one line to the next; every call sets them afresh.
struct FlagWorkspace {
  std::string field;  // the flags field as it came in
  FlagSlots slots;
  std::array<std::string, kMaxMovedFlags> moved;
  std::string converted;
};

// Repairs flags in place. line is the line being validated (for the echo),
// field_start the zero-based position of the flags field in it, system_name
// the repaired system name field (an internet address may stand there).
void check_flags_field(RunServices& ctx, FlagWorkspace& work, const std::string& line, std::string& flags, long line_number,
                       size_t field_start, const std::string& system_name);

}  // namespace torvex
