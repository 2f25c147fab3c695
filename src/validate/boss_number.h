// The number field of a Boss line: it is to hold the boss's address alone,
// since other software that reads the list takes the field as it stands.
#pragma once

#include <string>

namespace torvex {

struct RunServices;

// For a line beginning with "Boss," (letter case ignored): blanks before the
// address are removed (problem 36), and text after the address that begins
// with a blank or ";" is removed up to the end of the field (problem 62).
// The address itself, and any other text after it, stays as written. Other
// lines are left alone.
void tidy_boss_number_field(RunServices& ctx, std::string& line, long line_number);

}  // namespace torvex
