// The three text fields of a point line (system name, location, sysop name)
// and the rule for suspect characters in them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "validate/field_text.h"
#include "validate/point_line.h"

namespace torvex {

struct RunServices;

// line is the line being validated (for the echo); field_start the zero-based
// position of the field in it; width the field's width (the edit limit).

// An empty system name or location becomes "_"; then its suspect characters are checked.
Verdict check_required_field(RunServices& ctx, const std::string& line, FieldText& field, long line_number,
                             size_t field_start, size_t width);

// Blanks and underscores are the fill at the ends of a sysop name.
inline bool is_name_fill(char c) { return c == '_' || c == ' '; }

// Whether the trimming of check_sysop_field leaves the name as it is: it is
// shorter than two characters, or neither begins nor ends with fill.
inline bool sysop_name_is_trimmed(std::string_view name) {
  return name.size() < 2 || (!is_name_fill(name.front()) && !is_name_fill(name.back()));
}

// Trailing and leading underscores are trimmed from a sysop name; then its
// suspect characters are checked.
Verdict check_sysop_field(RunServices& ctx, const std::string& line, FieldText& field, long line_number,
                          size_t field_start, size_t width);

// Reports every byte from 128 up, replacing it as the suspect character mode
// says. Drop when a report answers that the line is to be dropped.
Verdict check_suspect_characters(RunServices& ctx, const std::string& line, FieldText& field, long line_number,
                                 size_t field_start, size_t width);

}  // namespace torvex
