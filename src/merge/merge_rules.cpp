#include "merge/merge_rules.h"

#include <bit>
#include <cstring>


#include "base/settings.h"
#include "base/ascii_text.h"
#include "platform/byte_search.h"

namespace torvex {
namespace {

bool is_fill(char c) { return c == ' ' || c == '_'; }

// The bytes of word that are commas, each marked by its high bit (exactly:
// no other byte is marked).
uint64_t comma_bytes(uint64_t word) {
  constexpr uint64_t kLowBits = 0x7f7f7f7f7f7f7f7fu;
  const uint64_t x = word ^ 0x2c2c2c2c2c2c2c2cu;
  return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

// The position after the count-th comma of line, or npos when it has fewer.
// The line is looked at eight bytes at a time: a point line has many bytes
// before its fourth comma and only a few commas.
size_t after_nth_comma(std::string_view line, int count) {
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + sizeof(uint64_t) <= line.size(); i += sizeof(uint64_t)) {
      uint64_t word;
      std::memcpy(&word, line.data() + i, sizeof word);
      for (uint64_t marks = comma_bytes(word); marks != 0; marks &= marks - 1) {
        if (--count == 0) return i + static_cast<size_t>(std::countr_zero(marks)) / 8 + 1;
      }
    }
  }
  for (; i < line.size(); ++i) {
    if (line[i] == ',' && --count == 0) return i + 1;
  }
  return std::string_view::npos;
}

bool in_name_list(const std::vector<std::string>& list, std::string_view name) {
  for (const std::string& entry : list) {
    if (equals_ignoring_case(entry, name)) return true;
  }
  return false;
}

}  // namespace

bool is_excluded_point(const Settings& settings, uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
  for (const PointAddress& entry : settings.point_exclude_list) {
    if (entry.zone == zone && entry.net == net && entry.node == node && entry.point == point) return true;
  }
  return false;
}

bool is_excluded_name(const Settings& settings, std::string_view name) {
  return in_name_list(settings.name_exclude_list, name);
}

bool is_single_word_name(const Settings& settings, std::string_view name) {
  return in_name_list(settings.single_word_list, name);
}

size_t take_sysop_field(std::string& name, std::string_view line, size_t width) {
  name.clear();
  const size_t start = after_nth_comma(line, 4);
  if (start == std::string_view::npos) return line.size();
  // The field up to its comma (or its width) is copied in one piece; its few blanks become "_".
  const std::string_view field = line.substr(start, width > 0 ? width - 1 : 0);
  name.assign(field.substr(0, find_byte(field, ',')));
  for (size_t blank = find_byte(name, ' '); blank != std::string::npos; blank = find_byte(name, ' ', blank + 1)) {
    name[blank] = '_';
  }
  return start;
}

void replace_field_text(std::string_view text, std::string& line, size_t start, size_t old_length, size_t capacity) {
  if (start > line.size()) start = line.size();
  line.replace(start, old_length, text);
  if (capacity > 0 && line.size() > capacity - 1) line.resize(capacity - 1);
}

size_t leading_name_fill(std::string_view name) {
  size_t count = 0;
  while (count < name.size() && is_fill(name[count])) ++count;
  return count;
}

bool is_one_word_name(std::string_view name) {
  for (size_t pos = leading_name_fill(name); pos + 1 < name.size(); ++pos) {
    if (is_fill(name[pos])) return false;
  }
  return true;
}

}  // namespace torvex
