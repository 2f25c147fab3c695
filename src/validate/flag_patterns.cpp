/*
 * Compares flag names with patterns one character at a time, and holds a comma-separated list as
 * patterns tried in turn until one fits. Both flag_in_list forms reduce the flag to its name
 * first, so an address after ':' plays no part.
 */
#include "validate/flag_patterns.h"

#include "base/ascii_text.h"
#include "validate/flag_slots.h"

namespace torvex {

int match_flag_pattern(std::string_view pattern, std::string_view name, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    bool pattern_ended = i >= pattern.size();
    bool name_ended = i >= name.size();
    if (pattern_ended) return name_ended ? 0 : 1;
    char p = pattern[i];
    // Tested before the name's end, so "AB*" also matches the bare name "AB".
    if (p == '*') return 0;
    if (name_ended) return 1;
    char c = name[i];
    bool matches = false;
    switch (p) {
      case '$':
        matches = is_letter(c);
        break;
      case '@':
        matches = is_digit(c);
        break;
      case '?':
        matches = true;
        break;
      case '<':
        matches = i == 0 || c == name[i - 1];
        break;
      default:
        matches = c == p;
        break;
    }
    if (!matches) return 1;
  }
  // All length positions agreed; whatever either text holds beyond them is not compared.
  return 0;
}

FlagList::FlagList(std::string_view list) {
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    // Empty entries are kept: "A,,B" gives three, and a comma at the end adds one.
    entries_.emplace_back(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return;
    start = comma + 1;
  }
}

bool FlagList::contains(std::string_view name) const {
  for (const std::string& entry : entries_) {
    // With equal sizes required, a '*' in a list stands for exactly as many characters as remain:
    // "A*" fits "AB" but not "ABC".
    if (entry.size() == name.size() && match_flag_pattern(entry, name, name.size()) == 0) return true;
  }
  return false;
}

bool flag_in_list(std::string_view flag, const FlagList& list) { return list.contains(flag_name(flag)); }

bool flag_in_list(std::string_view flag, std::string_view list) { return flag_in_list(flag, FlagList(list)); }

}  // namespace torvex
