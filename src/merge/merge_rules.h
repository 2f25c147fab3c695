// The checks pass 2 makes on Boss lines and point lines: the exclude lists,
// the single-word list and the sysop field of a point line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvex {

struct Settings;

// The sysop field is taken with this width: at most 35 characters.
constexpr size_t kSysopFieldWidth = 36;
// An edited sysop name holds at most this many characters.
constexpr int kSysopEditLimit = 37;
// The work line of pass 2 holds at most capacity - 1 characters.
constexpr size_t kWorkLineCapacity = 256;

// True when an entry of the point exclude list has all four values; point 0
// stands for the boss himself.
bool is_excluded_point(const Settings& settings, uint16_t zone, uint16_t net, uint16_t node, uint16_t point);
// True when the name equals an entry of the name exclude list, letter case ignored.
bool is_excluded_name(const Settings& settings, std::string_view name);
// True when the name equals an entry of the single-word list, letter case ignored.
bool is_single_word_name(const Settings& settings, std::string_view name);

// Where the sysop field of a point line (the field after its fourth comma)
// stands: at most width - 1 characters up to the next comma. When the line has
// fewer than four commas the field is empty and starts at the line's end.
struct SysopFieldPlace {
  size_t start = 0;
  size_t length = 0;
};
SysopFieldPlace find_sysop_field(std::string_view line, size_t width);

// Copies the sysop field of a point line into name, each blank turned into
// "_". Returns the field's start in the line, as find_sysop_field.
size_t take_sysop_field(std::string& name, std::string_view line, size_t width);

// Replaces old_length characters of line at start by text; the line is then
// cut to capacity - 1 characters.
void replace_field_text(std::string_view text, std::string& line, size_t start, size_t old_length, size_t capacity);

// Blanks and underscores separate the words of a sysop name.
inline bool is_name_separator(char c) { return c == ' ' || c == '_'; }

// The number of blanks and underscores a sysop name begins with.
inline size_t leading_name_fill(std::string_view name) {
  size_t count = 0;
  while (count < name.size() && is_name_separator(name[count])) ++count;
  return count;
}

// True when no blank or underscore separates words of the name: none from
// its first character after the leading fill up to, not including, its last.
inline bool is_one_word_name(std::string_view name) {
  for (size_t pos = leading_name_fill(name); pos + 1 < name.size(); ++pos) {
    if (is_name_separator(name[pos])) return false;
  }
  return true;
}

}  // namespace torvex
