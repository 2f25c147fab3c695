// Control characters in a line from a segment that goes into the list (a
// Boss line, a point line, a comment line the list keeps): each becomes "?"
// before the line is split into its fields, reported as a suspect character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "validate/point_line.h"

namespace torvex {

struct RunServices;

// The longest line the operator may make of the line in query mode.
constexpr int kControlCharacterEditLimit = 250;

// Replaces every control character of line by "?", each reported as problem
// 3 with the caret at its column and offered to the operator with the whole
// line in query mode (name is the editor's title). Drop when a report answers
// that the line is to be dropped (a negative suspect character mode, or the
// operator rejects it).
Verdict replace_control_characters(RunServices& ctx, std::string& line, long line_number,
                                   std::optional<std::string_view> name = std::nullopt);

}  // namespace torvex
