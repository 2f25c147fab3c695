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

// True for an ASCII letter or digit; bytes from 128 up are neither.
inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace torvex
