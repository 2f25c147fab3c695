#include "files/wildcard_match.h"

#include "base/ascii_text.h"

namespace torvex {
namespace {

// Splits a file name at its last dot; the extension is without the dot.
void split_at_last_dot(std::string_view name, std::string_view& base, std::string_view& extension) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    base = name;
    extension = {};
  } else {
    base = name.substr(0, dot);
    extension = name.substr(dot + 1);
  }
}

bool part_matches(std::string_view pattern, std::string_view part) {
  size_t at = 0;
  for (char c : pattern) {
    if (c == '*') return true;
    if (c == '?') {
      if (at < part.size()) ++at;  // at the end of the part "?" matches nothing
      continue;
    }
    if (at >= part.size() || upper_ascii(c) != upper_ascii(part[at])) return false;
    ++at;
  }
  return at == part.size();
}

}  // namespace

bool directory_pattern_match(std::string_view pattern, std::string_view name) {
  std::string_view pattern_base, pattern_extension, name_base, name_extension;
  split_at_last_dot(pattern, pattern_base, pattern_extension);
  split_at_last_dot(name, name_base, name_extension);
  return part_matches(pattern_base, name_base) && part_matches(pattern_extension, name_extension);
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  size_t p = 0;
  size_t n = 0;
  for (;;) {
    if (p == pattern.size()) return true;
    char c = pattern[p];
    char here = n < name.size() ? name[n] : '\0';
    switch (c) {
      case '#':
        if (!is_digit(here)) return false;
        break;
      case '@':
        if (!is_letter(here)) return false;
        break;
      case '?':
        if (here == '\0' || here == '.') return false;
        break;
      case '*': {
        while (p < pattern.size() && pattern[p] == '*') ++p;
        if (p == pattern.size() || pattern[p] != '.') return true;
        // A "*" before the pattern's last dot runs up to the name's last dot,
        // where the directory search put the extension; before an earlier
        // dot it runs to the name's next dot.
        bool last_dot = pattern.find('.', p + 1) == std::string_view::npos;
        size_t dot = last_dot ? name.rfind('.') : name.find('.', n);
        if (dot == std::string_view::npos || dot < n) return true;
        n = dot;
        continue;
      }
      default:
        if (here == '\0' || upper_ascii(c) != upper_ascii(here)) return false;
        break;
    }
    ++p;
    ++n;
  }
}

}  // namespace torvex
