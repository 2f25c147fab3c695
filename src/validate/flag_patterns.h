// Flag patterns: list entries and rule entries compared with flag names.
//   $ any letter, @ any digit, ? any character,
//   < the name's previous character (any character at the first position),
//   * everything from here on, any other character itself (case counts).
#pragma once

#include <cstddef>
#include <string_view>

namespace torvex {

// 0 when pattern matches name over at most length positions, non-zero
// otherwise. Both texts ending at the same position is a match; one ending
// before the other is not, unless a '*' was reached first.
int match_flag_pattern(std::string_view pattern, std::string_view name, size_t length);

// Whether the flag's name matches an entry of the comma-separated list; an
// entry matches only a name of its own length. An empty list is one empty
// entry, which matches only an empty name (a flag beginning with ':').
bool flag_in_list(std::string_view flag, std::string_view list);

}  // namespace torvex
