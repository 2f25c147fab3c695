/*
 * Tests the flag rules from the bottom up: matching one pattern, finding a flag in a
 * comma-separated list, then legality, conversion and redundancy judged from rules that
 * prepare_flag_rules builds out of Settings. Most tests walk a table of cases and print the case
 * on failure. Two answers are also checked against a second way of getting them: the class cache
 * against classify_flag, and the rule bits against is_redundant.
 */
#include "validate/flag_patterns.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "validate/flag_rules.h"

namespace torvex::testing {
namespace {

// The cases pin the pattern signs: $ takes a letter, @ a digit, ? anything, < the same character
// as the position before it, and * ends the comparison with a match. Otherwise pattern and name
// have to end together, unless length is used up first.
TEST(FlagPatternTest, MatchesPositionByPosition) {
  struct Case {
    const char* pattern;
    const char* name;
    size_t length;
    bool matches;
  } cases[] = {
      {"CM", "CM", 2, true},
      {"CM", "CX", 2, false},
      {"cm", "CM", 2, false},  // case counts
      {"$$", "CM", 2, true},
      {"$$", "C1", 2, false},
      {"$", "\xC9", 1, false},  // bytes from 128 up are no letters
      {"V@@", "V32", 3, true},
      {"V@@", "V3B", 3, false},
      {"@", "\xB2", 1, false},
      {"??", "A-", 2, true},
      {"<", "Q", 1, true},  // first position: anything
      {"A<", "AA", 2, true},
      {"A<", "AB", 2, false},
      {"V<<", "V22", 3, false},
      {"X<<", "XXX", 3, true},
      {"V*", "V32BIS", 20, true},
      {"V*", "V", 20, true},  // the star ends the comparison even at the name's end
      {"*", "", 20, true},
      {"", "", 20, true},
      {"V32", "V3", 20, false},  // the pattern goes on where the name ended
      {"V3", "V32", 20, false},  // the pattern ended first
      {"V3?", "V3", 20, false},
      {"ABC", "ABD", 2, true},  // only length positions are compared
      {"ABC", "XYZ", 0, true},
  };
  for (const Case& c : cases) {
    // match_flag_pattern returns 0 for a match, as strcmp does.
    EXPECT_EQ(match_flag_pattern(c.pattern, c.name, c.length) == 0, c.matches)
        << c.pattern << " vs " << c.name << " over " << c.length;
  }
}

// An entry has to be as long as the name, so V* here stands for two characters: it finds VX but
// not V32, though match_flag_pattern over 20 positions would accept V32. The name ends at the
// colon, so ":host" has an empty name and is found just where the list has an empty entry.
TEST(FlagPatternTest, ListEntriesMatchOnlyNamesOfTheirLength) {
  struct Case {
    const char* flag;
    const char* list;
    bool found;
  } cases[] = {
      {"VX", "V*", true},
      {"V32", "V*", false},
      {"V32", "V@@", true},
      {"V32", "CM,V@@,XA", true},
      {"XA", "CM,XA", true},
      {"X", "CM,XA", false},
      {"XAX", "CM,XA", false},
      {"CM:anything", "XA,CM", true},  // the name before the ':' counts
      {"CM", "", false},
      {":1.2.3.4", "", true},  // an empty list is one empty entry
      {":host", "CM,", true},
      {":host", "CM,XA", false},
      {"ab", "AB", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flag_in_list(c.flag, c.list), c.found) << c.flag << " in '" << c.list << "'";
  }
}

TEST(FlagRulesTest, LegalityFollowsTheListsOfEachPart) {
  Settings settings;
  settings.flags_list = "CM,XA,V@@";
  settings.user_list = "ENC,N@";
  settings.iflags_list = "IBN,IFC";
  settings.eflags_list = "IMI";
  // V@@ would allow V22 and the user list would allow ENC, but both are excluded here. IBN and IMI
  // are legal in the regular part through their own lists, not flags_list, and IMI stays illegal
  // in the user part.
  settings.excluded_flag_list = "V22,ENC";
  struct Case {
    const char* flag;
    bool in_user_part;
    bool legal;
  } cases[] = {
      {"CM", false, true},     {"V32", false, true},  {"V22", false, false},  // excluded wins
      {"IBN", false, true},    {"IMI", false, true},  {"IBN:host.example.org", false, true},
      {"ENC", false, false},   {"ENC", true, false},  {"N1", true, true},
      {"CM", true, false},     {"XYZ", false, false}, {"IMI", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flag_is_legal(prepare_flag_rules(settings), c.flag, c.in_user_part), c.legal) << c.flag << " user " << c.in_user_part;
  }
  // An empty excluded list is one empty entry: a flag without a name is never legal.
  settings.excluded_flag_list.clear();
  // The leading empty entry would accept the nameless flag, so the refusal of ":x" can come from
  // the excluded list alone.
  settings.flags_list = ",CM";
  EXPECT_FALSE(flag_is_legal(prepare_flag_rules(settings), ":x", false));
  EXPECT_TRUE(flag_is_legal(prepare_flag_rules(settings), "CM", false));
}

bool same_class(const FlagClass& a, const FlagClass& b) {
  // A field added to FlagClass has to be compared here too, or a cache that gets it wrong would
  // pass.
  return a.regular == b.regular && a.user == b.user && a.excluded == b.excluded && a.iflag == b.iflag &&
         a.eflag == b.eflag && a.ip_carrier == b.ip_carrier && a.email_carrier == b.email_carrier &&
         a.dominates == b.dominates && a.conversion == b.conversion && a.heads == b.heads &&
         a.redundant_in == b.redundant_in;
}

// The cache gives what classifying gives, for a name met again (with another
// address after the colon) and for names beyond those it keeps.
TEST(FlagClassCache, GivesTheClassOfTheNameEveryTime) {
  Settings settings;
  settings.flags_list = "CM,XA,V@@,N$";
  settings.user_list = "ENC";
  settings.iflags_list = "IBN,INA";
  settings.eflags_list = "IMI";
  settings.excluded_flag_list = "V22";
  settings.ip_carrier_list = "INA";
  settings.email_carrier_list = "IEM";
  settings.redundant_rules = {"V34,V32"};
  settings.convert_rules = {"V32T,V32B", "XX,"};
  const FlagRules rules = prepare_flag_rules(settings);
  std::vector<std::string> flags = {"CM", "V32", "V22", "V34", "V32T", "XX", "ENC", "NA", "IBN:a.example.org",
                                    "IBN:b.example.org", "INA:x", "IMI:a@b.c", "IEM", "XYZ", ":x", ""};
  for (int i = 0; i < 1500; ++i) flags.push_back("F" + std::to_string(i));
  FlagClassCache cache;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& flag : flags) {
      const FlagClass expected = classify_flag(rules, flag);
      EXPECT_TRUE(same_class(cache.find(rules, flag), expected)) << flag << " round " << round;
    }
  }
  // The comparison above cannot show an error that the cache and classify_flag share, so a few
  // classes are checked against fixed values.
  const FlagClass v34 = classify_flag(rules, "V34");
  EXPECT_TRUE(v34.regular && v34.dominates && v34.conversion == -1);
  // "XX," is the second convert rule, index 1; -1 stands for no rule.
  EXPECT_EQ(classify_flag(rules, "XX").conversion, 1);
  const FlagClass ina = classify_flag(rules, "INA:host");
  EXPECT_TRUE(ina.ip_carrier && ina.iflag && ina.regular && !ina.email_carrier);
}

TEST(FlagRulesTest, ConversionTakesTheFirstRuleNamingTheFlag) {
  Settings settings;
  // V32T has two rules and takes the first, giving V32B. The split is at the first comma, so OLD
  // becomes "NEW,MORE". E gets an empty replacement, which is not the same as nullopt, no
  // conversion.
  settings.convert_rules = {"V32", "V32T,V32B", "V32T,XX", "OLD,NEW,MORE", "E,", "v34,V34"};
  struct Case {
    const char* flag;
    std::optional<std::string_view> replacement;
  } cases[] = {
      {"V32T", "V32B"},   {"V32T:x", "V32B"}, {"OLD", "NEW,MORE"}, {"E", ""},
      {"V32", std::nullopt},  // a rule without a comma converts nothing
      {"V34", std::nullopt},  // names compare exactly
      {"V32TX", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_conversion(prepare_flag_rules(settings), c.flag), c.replacement) << c.flag;
  }
}

TEST(FlagRulesTest, RedundancyNeedsTheDominantFirstAndTheCandidateLater) {
  Settings settings;
  // The first entry of a rule is the dominant and the rest are what it makes redundant, patterns
  // included: X12 fits X@@ and removes XA, while X1 is too short for X@@.
  settings.redundant_rules = {"V34,V32B,V32", "X@@,X*", "ABCDEFGHIJKLMNOPQRSTUVWXYZ,Q"};
  auto slot = [](const char* text, bool removed = false) { return FlagSlot{.text = text, .removed = removed}; };
  struct Case {
    FlagSlot dominant;
    FlagSlot candidate;
    bool redundant;
  } cases[] = {
      {slot("V34"), slot("V32"), true},
      {slot("V34"), slot("V32B"), true},
      {slot("V34:x"), slot("V32B:y"), true},
      {slot("V32"), slot("V34"), false},
      {slot("V34"), slot("V34"), false},
      {slot("V34", true), slot("V32"), false},
      {slot("V34"), slot("V32", true), false},
      {slot("X12"), slot("XA"), true},
      {slot("X1"), slot("XA"), false},
      // Names compare on 20 characters: longer entries match on their start.
      {slot("ABCDEFGHIJKLMNOPQRST"), slot("Q"), true},
      {slot("ABCDEFGHIJKLMNOPQRS"), slot("Q"), false},
  };
  const FlagRules rules = prepare_flag_rules(settings);
  for (const Case& c : cases) {
    EXPECT_EQ(is_redundant(rules, c.dominant, c.candidate), c.redundant)
        << c.dominant.text << " over " << c.candidate.text;
    // The flag classes' rule bits say the same for flags that are not removed.
    if (c.dominant.removed || c.candidate.removed) continue;
    // heads marks the rules a flag leads and redundant_in those that list it later, so a shared
    // bit means one rule has both. The bits know nothing of removal, which is why removed slots
    // are left out above.
    const bool by_bits = (classify_flag(rules, c.dominant.text).heads &
                          classify_flag(rules, c.candidate.text).redundant_in) != 0;
    EXPECT_EQ(by_bits, c.redundant) << c.dominant.text << " over " << c.candidate.text << " by the bits";
  }
}

}  // namespace
}  // namespace torvex::testing
