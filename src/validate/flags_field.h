// The flags field of a point line: split into flags, normalised, converted,
// checked against the flag lists and rules, and rebuilt.
#pragma once

#include <cstddef>
#include <string>

namespace torvex {

struct RunContext;

// Repairs flags in place. line is the line being validated (for the echo),
// field_start the zero-based position of the flags field in it, system_name
// the repaired system name field (an internet address may stand there).
void check_flags_field(RunContext& ctx, const std::string& line, std::string& flags, long line_number,
                       size_t field_start, const std::string& system_name);

}  // namespace torvex
