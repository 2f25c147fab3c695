#include "validate/flag_rules.h"

#include "base/settings.h"

namespace torvex {
namespace {

// The entries after the first comma of a rule (none without a comma).
std::vector<std::string> later_entries(std::string_view rule) {
  std::vector<std::string> entries;
  size_t comma = rule.find(',');
  while (comma != std::string_view::npos) {
    size_t start = comma + 1;
    comma = rule.find(',', start);
    entries.emplace_back(rule.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
  }
  return entries;
}

}  // namespace

FlagRules prepare_flag_rules(const Settings& settings) {
  FlagRules rules{.flags = FlagList(settings.flags_list),
                  .user = FlagList(settings.user_list),
                  .iflags = FlagList(settings.iflags_list),
                  .eflags = FlagList(settings.eflags_list),
                  .excluded = FlagList(settings.excluded_flag_list),
                  .ip_carriers = FlagList(settings.ip_carrier_list),
                  .email_carriers = FlagList(settings.email_carrier_list),
                  .redundant = {},
                  .convert = {}};
  for (std::string_view rule : settings.redundant_rules) {
    rules.redundant.push_back({std::string(rule.substr(0, rule.find(','))), later_entries(rule)});
  }
  for (std::string_view rule : settings.convert_rules) {
    size_t comma = rule.find(',');
    if (comma != std::string_view::npos) {
      rules.convert.push_back({std::string(rule.substr(0, comma)), std::string(rule.substr(comma + 1))});
    }
  }
  return rules;
}

FlagClass classify_flag(const FlagRules& rules, std::string_view flag) {
  const std::string_view name = flag_name(flag);
  FlagClass flag_class{.regular = false,
                       .user = rules.user.contains(name),
                       .excluded = rules.excluded.contains(name),
                       .iflag = rules.iflags.contains(name),
                       .eflag = rules.eflags.contains(name),
                       .ip_carrier = rules.ip_carriers.contains(name),
                       .email_carrier = rules.email_carriers.contains(name),
                       .dominates = dominates_any(rules, flag),
                       .conversion = -1};
  flag_class.regular = flag_class.iflag || flag_class.eflag || rules.flags.contains(name);
  for (size_t i = 0; i < rules.convert.size(); ++i) {
    if (rules.convert[i].name == name) {
      flag_class.conversion = static_cast<int>(i);
      break;
    }
  }
  return flag_class;
}

FlagClass FlagClassCache::find(const FlagRules& rules, std::string_view flag) {
  key_.assign(flag_name(flag));
  if (auto known = known_.find(key_); known != known_.end()) return known->second;
  const FlagClass flag_class = classify_flag(rules, flag);
  if (known_.size() < kMaxNames) known_.emplace(key_, flag_class);
  return flag_class;
}

bool legal_flag_class(const FlagClass& flag_class, bool in_user_part) {
  if (flag_class.excluded) return false;
  return in_user_part ? flag_class.user : flag_class.regular;
}

bool flag_is_legal(const FlagRules& rules, std::string_view flag, bool in_user_part) {
  return legal_flag_class(classify_flag(rules, flag), in_user_part);
}

std::optional<std::string_view> find_conversion(const FlagRules& rules, std::string_view flag) {
  std::string_view name = flag_name(flag);
  for (const ConvertRule& rule : rules.convert) {
    if (rule.name == name) return rule.replacement;
  }
  return std::nullopt;
}

bool dominates_any(const FlagRules& rules, std::string_view flag) {
  std::string_view name = flag_name(flag);
  for (const RedundantRule& rule : rules.redundant) {
    if (match_flag_pattern(rule.dominant, name, kRedundantCompareLength) == 0) return true;
  }
  return false;
}

bool is_redundant(const FlagRules& rules, const FlagSlot& dominant, const FlagSlot& candidate) {
  if (dominant.removed || candidate.removed) return false;
  std::string_view dominant_name = flag_name(dominant.text);
  std::string_view candidate_name = flag_name(candidate.text);
  for (const RedundantRule& rule : rules.redundant) {
    if (match_flag_pattern(rule.dominant, dominant_name, kRedundantCompareLength) != 0) continue;
    for (const std::string& entry : rule.redundant) {
      if (match_flag_pattern(entry, candidate_name, kRedundantCompareLength) == 0) return true;
    }
  }
  return false;
}

}  // namespace torvex
