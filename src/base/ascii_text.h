// The character classes and letter case rules of the whole program. Classes
// are the ASCII ones: bytes from 128 up belong to none, and only the letters
// a-z and A-Z have a case; keywords and names compare without regard to it.
#pragma once

#include <cstddef>
#include <string_view>

namespace torvex {

inline bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Codes 33 to 126.
inline bool is_printable(char c) { return c >= '!' && c <= '~'; }

// Only a-z (upper_ascii) or A-Z (lower_ascii) change; every other byte is kept.
inline char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first n characters of a and b are equal, letter case ignored.
inline bool same_ignoring_case(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
  }
  return true;
}

// True when both texts are equal, letter case ignored. Inline, as the
// keyword tests of every line call them with short literal keywords.
inline bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && same_ignoring_case(a.data(), b.data(), a.size());
}
// True when text begins with prefix, letter case ignored.
inline bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && same_ignoring_case(text.data(), prefix.data(), prefix.size());
}
// Orders texts by their bytes with letter case ignored; bytes count unsigned,
// so those from 128 up sort after all ASCII ones.
bool less_ignoring_case(std::string_view a, std::string_view b);

}  // namespace torvex
