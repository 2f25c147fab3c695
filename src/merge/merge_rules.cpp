#include "merge/merge_rules.h"

#include <algorithm>
#include <bit>

#include "base/settings.h"
#include "base/ascii_text.h"
#include "platform/byte_search.h"

namespace torvex {
namespace {

// The position after the count-th comma of line, or npos when it has fewer.
// A point line has many bytes before its fourth comma and only a few commas:
// it is looked at sixteen bytes a step, the last step ending with the line.
size_t after_nth_comma(std::string_view line, int count) {
  size_t i = 0;
#if defined(__SSE2__)
  if (line.size() >= 16) {
    for (; i < line.size(); i += 16) {
      const size_t step = i + 16 <= line.size() ? i : line.size() - 16;
      // Of the last step only the bytes from i on count.
      unsigned marks = byte_marks_16(line.data() + step, ',') >> (i - step);
      for (; marks != 0; marks &= marks - 1) {
        if (--count == 0) return i + static_cast<size_t>(std::countr_zero(marks)) + 1;
      }
    }
    return std::string_view::npos;
  }
#endif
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

SysopFieldPlace find_sysop_field(std::string_view line, size_t width) {
  const size_t start = after_nth_comma(line, 4);
  if (start == std::string_view::npos) return {.start = line.size(), .length = 0};
  // The comma is looked for in the line up to the field's end, which leaves
  // the search enough bytes to take them sixteen at a time.
  const size_t limit = std::min(line.size(), start + (width > 0 ? width - 1 : 0));
  const size_t comma = find_byte(line.substr(0, limit), ',', start);
  return {.start = start, .length = (comma == std::string_view::npos ? limit : comma) - start};
}

size_t take_sysop_field(std::string& name, std::string_view line, size_t width) {
  const SysopFieldPlace place = find_sysop_field(line, width);
  // The field is copied in one piece; its few blanks become "_".
  name.assign(line.substr(place.start, place.length));
  const std::string_view field = line.substr(0, place.start + place.length);
  for (size_t blank = find_byte(field, ' ', place.start); blank != std::string_view::npos;
       blank = find_byte(field, ' ', blank + 1)) {
    name[blank - place.start] = '_';
  }
  return place.start;
}

void replace_field_text(std::string_view text, std::string& line, size_t start, size_t old_length, size_t capacity) {
  if (start > line.size()) start = line.size();
  line.replace(start, old_length, text);
  if (capacity > 0 && line.size() > capacity - 1) line.resize(capacity - 1);
}

}  // namespace torvex
