// Flag patterns: list entries and rule entries compared with flag names.
//   $ any letter, @ any digit, ? any character,
//   < the name's previous character (any character at the first position),
//   * everything from here on, any other character itself (case counts).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torvex {

// 0 when pattern matches name over at most length positions, non-zero
// otherwise. Both texts ending at the same position is a match; one ending
// before the other is not, unless a '*' was reached first.
int match_flag_pattern(std::string_view pattern, std::string_view name, size_t length);

// A comma-separated list of flag patterns, split into its entries once so
// that a flag is looked up without reading the list as text again.
class FlagList {
 public:
  // An empty list is one empty entry, which matches only an empty name.
  explicit FlagList(std::string_view list);
  FlagList() : FlagList(std::string_view()) {}

  // Whether name matches an entry of its own length.
  bool contains(std::string_view name) const;

 private:
  std::vector<std::string> entries_;
};

// Whether the flag's name matches an entry of the list; an entry matches only
// a name of its own length. An empty list is one empty entry, which matches
// only an empty name (a flag beginning with ':').
bool flag_in_list(std::string_view flag, const FlagList& list);
// The same for a list given as its text.
bool flag_in_list(std::string_view flag, std::string_view list);

}  // namespace torvex
