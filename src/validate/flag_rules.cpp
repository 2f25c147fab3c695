/*
 * Turns the settings' lists and rules into FlagRules, then answers questions about a flag from
 * them. classify_flag gathers every answer for one name into a FlagClass, and FlagClassCache keeps
 * those classes so that a repeated name is not matched against the lists again. The remaining
 * functions answer a single question straight from the rules, without the cache.
 */
#include "validate/flag_rules.h"

#include "base/settings.h"

namespace torvex {
namespace {

// The entries after the first comma of a rule (none without a comma).
std::vector<std::string> later_entries(std::string_view rule) {
  // "A,B,C" gives "B" and "C"; "A," gives one empty entry.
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
    // Without a comma, find gives npos and the whole rule becomes the dominant entry, with nothing
    // it could make redundant.
    rules.redundant.push_back({std::string(rule.substr(0, rule.find(','))), later_entries(rule)});
  }
  for (std::string_view rule : settings.convert_rules) {
    size_t comma = rule.find(',');
    if (comma != std::string_view::npos) {
      // Only the first comma divides the rule: "A,B,C" replaces A by "B,C".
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
                       .internet = false,
                       .conversion = -1,
                       .heads = 0,
                       .redundant_in = 0};
  // These two are combined from the list results above, so they can only be set once those are
  // known.
  flag_class.regular = flag_class.iflag || flag_class.eflag || rules.flags.contains(name);
  flag_class.internet = flag_class.iflag || flag_class.eflag || flag_class.ip_carrier || flag_class.email_carrier;
  // Rules past the first 64 get no bit here, though dominates still covers them; remove_redundant
  // then compares by is_redundant instead of the bits.
  for (size_t r = 0; r < rules.redundant.size() && r < kMaskedRules; ++r) {
    const RedundantRule& rule = rules.redundant[r];
    const uint64_t bit = uint64_t{1} << r;
    // With "A,B" as rule 0, the name A gets bit 0 in heads and B gets bit 0 in redundant_in; a
    // shared bit in the two masks means that A makes B redundant.
    if (match_flag_pattern(rule.dominant, name, kRedundantCompareLength) == 0) flag_class.heads |= bit;
    for (const std::string& entry : rule.redundant) {
      if (match_flag_pattern(entry, name, kRedundantCompareLength) == 0) {
        flag_class.redundant_in |= bit;
        break;
      }
    }
  }
  for (size_t i = 0; i < rules.convert.size(); ++i) {
    // Compared exactly, not as a pattern. The first rule for a name wins, and the index stays good
    // only while the order of rules.convert is unchanged.
    if (rules.convert[i].name == name) {
      flag_class.conversion = static_cast<int>(i);
      break;
    }
  }
  return flag_class;
}

FlagClass FlagClassCache::find(const FlagRules& rules, std::string_view flag) {
  // The name (up to the first ':') and its hash, in one pass.
  uint32_t hash = kNameHashStart;
  size_t length = 0;
  // Must step through the same characters as a caller that hashes the name itself, or one name
  // would be filed under two hashes.
  for (; length < flag.size() && flag[length] != ':'; ++length) hash = name_hash_step(hash, flag[length]);
  return find(rules, flag, length, hash);
}

FlagClass FlagClassCache::classify_new(const FlagRules& rules, std::string_view flag, std::string_view name,
                                       uint32_t name_hash, size_t free_place) {
  // On the first call find had no table to probe, so free_place is simply the hash's home place,
  // which is free once the table is made.
  if (places_.empty()) places_.resize(kPlaces);
  const FlagClass flag_class = classify_flag(rules, flag);
  if (names_ < kMaxNames) {
    // The name is copied because the view may not outlive the line. The rules are not part of the
    // key, so one cache must serve one set of rules only.
    places_[free_place] = {.name = std::string(name), .flag_class = flag_class, .hash = name_hash, .used = true};
    ++names_;
  }
  return flag_class;
}

bool flag_is_legal(const FlagRules& rules, std::string_view flag, bool in_user_part) {
  return legal_flag_class(classify_flag(rules, flag), in_user_part);
}

std::optional<std::string_view> find_conversion(const FlagRules& rules, std::string_view flag) {
  std::string_view name = flag_name(flag);
  for (const ConvertRule& rule : rules.convert) {
    // The view points into the rules' own text and is valid only as long as they are.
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

// Reads the rules' text rather than the class bits, so it works for any number of rules. Both
// names must match within one rule: with "A,B" and "C,D", A does not make D redundant. The same
// slot passed twice is not detected; remove_redundant skips that pair itself.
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
