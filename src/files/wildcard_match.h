// Name patterns of configured input files: "?" one character, "#" one digit,
// "@" one letter, "*" a run of characters; letters compare ignoring case.
#pragma once

#include <string_view>

namespace torvex {

// True when a file name matches the file part of a pattern. The directory
// search has already checked the name's shape; this adds the exact-width
// "?" and the "#" and "@" classes.
bool wildcard_match(std::string_view pattern, std::string_view name);

// The directory search's own test: base name and extension are matched
// separately, "?" matches one character or nothing at the end of either,
// "*" the rest of either, letter case does not count. "#" and "@" must
// already be turned into "?".
bool directory_pattern_match(std::string_view pattern, std::string_view name);

}  // namespace torvex
