#include "merge/merge_rules.h"


#include "base/settings.h"
#include "base/ascii_text.h"

namespace torvex {
namespace {

bool is_fill(char c) { return c == ' ' || c == '_'; }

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
  // One look at each byte up to the fourth comma.
  size_t start = 0;
  int commas = 0;
  for (; start < line.size() && commas < 4; ++start) {
    if (line[start] == ',') ++commas;
  }
  if (commas < 4) return line.size();
  // The field is copied in one piece, then cut at its comma, its blanks turned into "_".
  name.assign(line.substr(start, width > 0 ? width - 1 : 0));
  for (size_t pos = 0; pos < name.size(); ++pos) {
    if (name[pos] == ',') {
      name.resize(pos);
      break;
    }
    if (name[pos] == ' ') name[pos] = '_';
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
