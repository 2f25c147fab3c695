#include "validate/flag_rules.h"

#include "base/settings.h"
#include "validate/flag_patterns.h"

namespace torvex {

bool flag_is_legal(const Settings& settings, std::string_view flag, bool in_user_part) {
  if (flag_in_list(flag, settings.excluded_flag_list)) return false;
  if (in_user_part) return flag_in_list(flag, settings.user_list);
  return flag_in_list(flag, settings.flags_list) || flag_in_list(flag, settings.iflags_list) ||
         flag_in_list(flag, settings.eflags_list);
}

std::optional<std::string_view> find_conversion(const Settings& settings, std::string_view flag) {
  std::string_view name = flag_name(flag);
  for (std::string_view rule : settings.convert_rules) {
    size_t comma = rule.find(',');
    if (comma != std::string_view::npos && rule.substr(0, comma) == name) return rule.substr(comma + 1);
  }
  return std::nullopt;
}

bool is_redundant(const Settings& settings, const FlagSlot& dominant, const FlagSlot& candidate) {
  if (dominant.removed || candidate.removed) return false;
  std::string_view dominant_name = flag_name(dominant.text);
  std::string_view candidate_name = flag_name(candidate.text);
  for (std::string_view rule : settings.redundant_rules) {
    size_t comma = rule.find(',');
    if (match_flag_pattern(rule.substr(0, comma), dominant_name, kRedundantCompareLength) != 0) continue;
    while (comma != std::string_view::npos) {
      size_t start = comma + 1;
      comma = rule.find(',', start);
      std::string_view entry =
          rule.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      if (match_flag_pattern(entry, candidate_name, kRedundantCompareLength) == 0) return true;
    }
  }
  return false;
}

}  // namespace torvex
