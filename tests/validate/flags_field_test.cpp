/*
 * Tests check_flags_field, which rewrites the flags field of a point line in place and reports its
 * changes on the console. Table-driven tests hand their cases to run_case, which makes a new
 * platform and context, fills the settings from the case, and compares both the rebuilt field and
 * the full console text. Two tests instead keep one context over several lines, to show that
 * nothing of an earlier line leaks into a later one. The end of the file tests CleanFlagFields
 * directly, without a line.
 */
#include "validate/flags_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_context.h"
#include "support/fake_platform.h"

namespace torvex::testing {
namespace {

// Settings for one case, named with designated initialisers, which have to follow the order of
// these members. An empty list is not neutral: with flags empty, unlisted flags are legal, and an
// empty carrier list takes a flag without a name as a carrier.
struct FlagLists {
  std::string flags{};
  std::string user{};
  std::string iflags{};
  std::string eflags{};
  std::string excluded{};
  std::string ip_carriers{};
  std::string email_carriers{};
  std::vector<std::string> redundant{};
  std::vector<std::string> convert{};
  char separator = '|';
};

// One report: its message with the detail, and the position in the flags
// field the caret stands under.
struct Report {
  std::string message;
  // Counted from 0 in the field as it was given, not in the rebuilt one. For a redundant flag it
  // is the place of the flag that caused the removal.
  size_t position;
};

struct Case {
  const char* what;
  FlagLists lists;
  std::string field;
  std::string expected;
  // In the order they are printed, since the console is compared as one text.
  std::vector<Report> reports;
  // Neither a host nor an e-mail address, so by default the system name cannot serve internet
  // flags.
  std::string system_name = "Joe's_BBS";
};

// run_case spells this 12 out in the text it expects, so both have to change together.
constexpr long kLineNumber = 12;

// Runs the check on a point line ending in the flags field and compares the
// rebuilt field and the console with what the case expects.
void run_case(const Case& c) {
  FakePlatform platform;
  RunContext ctx{platform};
  Settings& s = ctx.settings;
  s.flags_list = c.lists.flags;
  s.user_list = c.lists.user;
  s.iflags_list = c.lists.iflags;
  s.eflags_list = c.lists.eflags;
  s.excluded_flag_list = c.lists.excluded;
  s.ip_carrier_list = c.lists.ip_carriers;
  s.email_carrier_list = c.lists.email_carriers;
  s.redundant_rules = c.lists.redundant;
  s.convert_rules = c.lists.convert;
  s.ipv6_separator = c.lists.separator;

  const std::string line = ",1," + c.system_name + ",Town,Joe_Doe,-Unpublished-,300," + c.field;
  // With the default name the field starts at 44, so a report at position 3 expects 47 blanks
  // before the caret.
  const size_t field_start = line.size() - c.field.size();
  std::string expected_console;
  for (const Report& r : c.reports) {
    expected_console += "Line number 12 : " + r.message + "\n" + line + "\n" +
                        std::string(field_start + r.position, ' ') + "^\n";
  }

  std::string flags = c.field;
  check_flags_field(ctx, ctx.validate.flags, line, flags, kLineNumber, field_start, c.system_name);
  EXPECT_EQ(flags, c.expected) << c.what;
  // Also fails on an extra report: with no reports listed, the console has to stay empty.
  EXPECT_EQ(platform.console, expected_console) << c.what;
}

// An empty slot ends the checks: in "CM,,xa,xa" the last two flags are neither upper-cased nor
// removed as duplicates, and rebuilding skips the empty slot. Upper-casing stops at the colon, and
// a flag starting with T has just its first letter raised. A lower-case u does not act as the
// marker; it becomes U and is judged as an ordinary flag.
TEST(FlagsFieldTest, SplitCaseAndRebuild) {
  // Six characters over the limit of 64, which counts name, colon and address together: "ina:"
  // leaves room for 60 of the address.
  const std::string long_flag(70, 'A');
  std::string twenty_one;
  for (int i = 1; i <= 21; ++i) twenty_one += (i > 1 ? ",F" : "F") + std::to_string(i);
  // Cutting at the last comma leaves F1 to F20, the flags that are kept.
  const std::string first_twenty = twenty_one.substr(0, twenty_one.rfind(','));

  // The last two cases show when a lone U survives. A marker that ends the field as given is
  // dropped, so "U" becomes empty. After the check it is dropped when something stands before it,
  // so "CM,U,ABC" gives CM but "U,ABC" gives U.
  const Case cases[] = {
      {"all legal comes back unchanged", {.flags = "CM,XA,V34", .user = "ENC"}, "CM,XA,V34,U,ENC", "CM,XA,V34,U,ENC",
       {}},
      {"names upper-cased", {}, "cm,xa,v32b", "CM,XA,V32B", {}},
      {"T flags keep the rest of their case", {}, "t4x,tab,Tyz", "T4x,Tab,Tyz", {}},
      {"an address keeps its case", {}, "ina:Host.Example.ORG", "INA:Host.Example.ORG", {}},
      {"a name starting with ':' changes nothing",
       {.iflags = "IBN", .eflags = "IMI", .ip_carriers = "INA", .email_carriers = "IEM"}, ":abc", ":abc", {}},
      {"an empty carrier list takes a flag without a name", {}, ":abc", "",
       {{"Missing/invalid fqdn/ip-quad, flag removed: :abc", 0}}},
      {"UENC gives the marker and a user flag", {}, "UENC", "U,ENC", {}},
      {"a trailing U is dropped", {}, "CM,U", "CM", {}},
      {"a field of only U is emptied", {}, "U", "", {}},
      {"lower-case u is no marker", {.flags = "ABC"}, "u,abc", "ABC", {{"Illegal flag removed: U", 0}}},
      {"a flag after an empty slot is written back unchecked", {.flags = "CM"}, "CM,,xa,xa", "CM,xa,xa", {}},
      {"a leading empty slot leaves everything unchecked", {.flags = "CM"}, ",xyz", "xyz", {}},
      {"a trailing comma is dropped", {}, "CM,XA,", "CM,XA", {}},
      {"the 21st flag is dropped", {}, twenty_one, first_twenty, {}},
      {"a long flag is cut to 64 characters", {}, long_flag + ",CM", long_flag.substr(0, 64) + ",CM", {}},
      {"a long name is read as far as the cut", {}, std::string(70, 'a') + ":x,cm", std::string(64, 'A') + ",CM", {}},
      {"a long address is cut and keeps its case", {}, "ina:" + std::string(70, 'h') + ",cm",
       "INA:" + std::string(60, 'h') + ",CM", {}},
      {"a marker alone at the end after the check goes", {.flags = "CM"}, "CM,U,ABC", "CM",
       {{"Illegal user flag removed: ABC", 5}}},
      {"a field that is only U after the check stays", {.flags = "CM"}, "U,ABC", "U",
       {{"Illegal user flag removed: ABC", 2}}},
  };
  for (const Case& c : cases) run_case(c);
}

// Conversion runs before the duplicate check, so V32T turned into V32B is then found to repeat an
// earlier V32B. Duplicates are searched forward from a flag's first occurrence: in "XA,CM,CM,XA",
// XA finds its copy at 9 before CM finds the one at 6, so reports need not follow the field's
// order.
TEST(FlagsFieldTest, ConversionsDuplicatesAndRedundancy) {
  const std::string replacement(34, 'R');
  // More REDUNDANT rules than the flag classes have bits for; the last one counts.
  std::vector<std::string> many_rules;
  for (int i = 0; i < 70; ++i) many_rules.push_back("R" + std::to_string(i) + ",S" + std::to_string(i));
  // This rule has index 70. S3 in the same case is listed by one of the rules before it, and stays
  // because no R3 is in the field.
  many_rules.push_back("V34,V32");
  // The 34 characters of the replacement, a colon and these 40 make 75, so the cut at 64 takes the
  // last 11 of the address.
  const std::string address(40, 'a');
  // A dominant flag removes redundant ones on either side of it, and the caret stands under the
  // dominant: in "V32,V34,V32B" both reports point at 4. A removed flag loses its own effect, so
  // with the rules A,B and B,C the field "A,B,C" keeps C. X1 fits both entries of "X*,X@", yet it
  // goes because of XA, not because of itself.
  const Case cases[] = {
      {"duplicate removed at the later flag", {}, "CM,XA,CM", "CM,XA", {{"Duplicate flag removed: CM", 6}}},
      {"duplicates compare the address too", {}, "INA:a.b,INA:a.c,INA:a.b", "INA:a.b,INA:a.c",
       {{"Duplicate flag removed: INA:a.b", 16}}},
      {"duplicates after case normalising", {}, "cm,CM", "CM", {{"Duplicate flag removed: CM", 3}}},
      {"duplicates reported in the order of their first occurrence", {}, "XA,CM,CM,XA", "XA,CM",
       {{"Duplicate flag removed: XA", 9}, {"Duplicate flag removed: CM", 6}}},
      {"a flag met three times is reported twice", {}, "CM,CM,XA,CM", "CM,XA",
       {{"Duplicate flag removed: CM", 3}, {"Duplicate flag removed: CM", 9}}},
      {"a converted flag can be a duplicate", {.convert = {"V32T,V32B"}}, "V32B,V32T", "V32B",
       {{"Erroneus flag V32T replaced by V32B", 5}, {"Duplicate flag removed: V32B", 5}}},
      {"conversion", {.convert = {"V32T,V32B"}}, "v32t", "V32B", {{"Erroneus flag V32T replaced by V32B", 0}}},
      {"conversion keeps the address", {.convert = {"V32T,V32B"}}, "CM,V32T:x", "CM,V32B:x",
       {{"Erroneus flag V32T:x replaced by V32B", 3}}},
      {"a converted flag is not converted again", {.convert = {"A,B", "B,C"}}, "A", "B",
       {{"Erroneus flag A replaced by B", 0}}},
      {"a replacement may hold commas", {.convert = {"OLD,V32,V34"}}, "OLD", "V32,V34",
       {{"Erroneus flag OLD replaced by V32,V34", 0}}},
      {"an empty replacement empties the slot, which ends the checks", {.flags = "CM", .convert = {"OLD,"}},
       "OLD,XYZ,XYZ", "XYZ,XYZ", {{"Erroneus flag OLD replaced by ", 0}}},
      {"a long conversion is cut to 64", {.convert = {"X," + replacement}}, "X:" + address,
       (replacement + ":" + address).substr(0, 64), {{"Erroneus flag X:" + address + " replaced by " + replacement, 0}}},
      {"redundant flags name their dominant", {.redundant = {"V34,V32B,V32"}}, "V32,V34,V32B", "V34",
       {{"Redundant flag V32 removed due to V34", 4}, {"Redundant flag V32B removed due to V34", 4}}},
      {"the rules beyond the bits of a flag class count too", {.redundant = many_rules}, "V32,V34,S3", "V34,S3",
       {{"Redundant flag V32 removed due to V34", 4}}},
      {"a removed flag removes no more", {.redundant = {"A,B", "B,C"}}, "A,B,C", "A,C",
       {{"Redundant flag B removed due to A", 0}}},
      {"a dominant flag also removes flags before it", {.redundant = {"B,C"}}, "C,B", "B",
       {{"Redundant flag C removed due to B", 2}}},
      {"redundant entries are patterns", {.redundant = {"V3@,V2*"}}, "V22,V32,V21B", "V32",
       {{"Redundant flag V22 removed due to V32", 4}, {"Redundant flag V21B removed due to V32", 4}}},
      {"a flag is never redundant to itself", {.redundant = {"X*,X@"}}, "X1,XA", "XA",
       {{"Redundant flag X1 removed due to XA", 3}}},
      {"duplicates go before redundancy", {.redundant = {"CM,XA"}}, "XA,CM,CM", "CM",
       {{"Duplicate flag removed: CM", 6}, {"Redundant flag XA removed due to CM", 3}}},
  };
  for (const Case& c : cases) run_case(c);
}

TEST(FlagsFieldTest, LegalityAndMovedUserFlags) {
  // Grows to "U,FA,...,FK". FLAGS allows F$ and the USER list is empty, so these flags are out of
  // place in the user part; ten can be moved, and the eleventh, FK, is removed.
  std::string eleven = "U";
  std::string ten_moved;
  std::vector<Report> eleven_reports;
  for (char c = 'A'; c <= 'K'; ++c) {
    // One past the current end, for the comma added next: FA starts at 2.
    size_t position = eleven.size() + 1;
    std::string flag = std::string("F") + c;
    eleven += "," + flag;
    if (c == 'K') {
      eleven_reports.push_back({"Illegal user flag removed: " + flag, position});
    } else {
      ten_moved += (ten_moved.empty() ? "" : ",") + flag;
      eleven_reports.push_back({"Flag moved to regular flag field: " + flag, position});
    }
  }

  // In "U,ENC,U,ENC" the last marker starts the user part, but the duplicate check first removes
  // it and the ENC behind it. What is left, U at 0 and ENC at 2, belongs to the regular part and
  // is illegal there. Moved flags lead the result: CM from the end of "XA,U,ENC,CM" comes out
  // before XA. UENC is read as U plus ENC, so the caret for ENC stands at 1.
  const Case cases[] = {
      {"an unlisted flag is removed", {.flags = "CM"}, "CM,XYZ", "CM", {{"Illegal flag removed: XYZ", 3}}},
      {"an empty FLAGS list allows everything", {.user = "ENC"}, "XYZ,U,ABC", "XYZ,U,ABC", {}},
      {"V* takes two characters only", {.flags = "V*"}, "VX,V32", "VX", {{"Illegal flag removed: V32", 3}}},
      {"V@@ takes V32", {.flags = "V@@"}, "V32", "V32", {}},
      {"the excluded list wins", {.flags = "CM,XA", .excluded = "XA"}, "CM,XA", "CM",
       {{"Illegal flag removed: XA", 3}}},
      {"internet flag lists are legal regular flags", {.flags = "CM", .iflags = "IBN", .eflags = "IMI"},
       "CM,IBN,IMI:joe@example.org", "CM,IBN,IMI:joe@example.org", {}, "host.example.org"},
      {"user flags are judged by the USER list", {.flags = "CM", .user = "ENC"}, "CM,U,ENC,CM2", "CM,U,ENC",
       {{"Illegal user flag removed: CM2", 9}}},
      {"a regular flag in the user part is moved to the front", {.flags = "CM", .user = "ENC"}, "U,CM", "CM",
       {{"Flag moved to regular flag field: CM", 2}}},
      {"moved flags lead the rebuilt field", {.flags = "XA,CM", .user = "ENC"}, "XA,U,ENC,CM", "CM,XA,U,ENC",
       {{"Flag moved to regular flag field: CM", 9}}},
      {"UENC puts ENC in the user part", {.flags = "ENC"}, "UENC", "ENC",
       {{"Flag moved to regular flag field: ENC", 1}}},
      {"an eleventh flag to move is removed", {.flags = "F$"}, eleven, ten_moved, eleven_reports},
      {"flags before the last marker are regular", {.flags = "CM", .user = "ENC"}, "U,ENC,U,ENC", "",
       {{"Duplicate flag removed: U", 6}, {"Duplicate flag removed: ENC", 8},
        {"Illegal flag removed: U", 0}, {"Illegal flag removed: ENC", 2}}},
  };
  for (const Case& c : cases) run_case(c);
}

// An internet flag needs an address from a carrier, from itself or from the system name. Carriers
// are checked first and need an address of their own: "INA,IBN" with a host as system name loses
// INA and keeps IBN.
TEST(FlagsFieldTest, InternetFlags) {
  const FlagLists ip{.flags = "CM,INA", .iflags = "IBN,IFC", .ip_carriers = "INA"};
  const FlagLists mail{.eflags = "IMI,ITX", .email_carriers = "IEM"};
  // Without a carrier or a usable system name, flags are walked in order until one has a valid
  // address of its own: "IFC,IBN:host.example.org" loses IFC, while in the reverse order IFC is
  // not reached and stays. Orphaned carriers are reported last, so IEM at 0 comes after INA at 20
  // and IBN at 24. In an IPv6 address the separator setting replaces the colons, as a colon
  // already divides name from address.
  const Case cases[] = {
      {"a carrier serves the flag", ip, "INA:host.example.org,IBN", "INA:host.example.org,IBN", {}},
      {"carrier and flag without address go", ip, "INA,IBN", "",
       {{"Missing/invalid fqdn/ip-quad, flag removed: INA", 0}, {"No associated fqdn/ip-quad, flag removed: IBN", 4}}},
      {"the system name serves the flag", ip, "INA,IBN", "IBN",
       {{"Missing/invalid fqdn/ip-quad, flag removed: INA", 0}}, "host.example.org"},
      {"a flag alone with a host as system name", ip, "IBN", "IBN", {}, "bbs.example.org"},
      {"an IPv4 system name", ip, "IBN", "IBN", {}, "1.2.3.4"},
      {"a carrier no flag needs is orphaned", ip, "CM,INA:host.example.org", "CM",
       {{"Orphaned IP carrier flag removed: INA:host.example.org", 3}}},
      {"a flag with its own address", ip, "IBN:host.example.org", "IBN:host.example.org", {}},
      {"an own address with two dots in a row", ip, "IBN:host..org", "",
       {{"No associated fqdn/ip-quad, flag removed: IBN:host..org", 0}}},
      {"without help the first flag goes", ip, "IFC,IBN:host.example.org", "IBN:host.example.org",
       {{"No associated fqdn/ip-quad, flag removed: IFC", 0}}},
      {"the walk ends at the first own address", ip, "IBN:host.example.org,IFC", "IBN:host.example.org,IFC", {}},
      {"own address and system name both valid", ip, "IFC,IBN:host.example.org,IFC:x",
       "IFC,IBN:host.example.org,IFC:x", {}, "bbs.example.org"},
      {"an invalid own address with a valid system name", ip, "IBN:host..org,IFC", "IBN:host..org,IFC", {},
       "bbs.example.org"},
      {"a host with a port is refused", ip, "IBN:host.example.org:24554", "",
       {{"No associated fqdn/ip-quad, flag removed: IBN:host.example.org:24554", 0}}},
      {"an IPv4 address with a port is taken", ip, "IBN:1.2.3.4:24554", "IBN:1.2.3.4:24554", {}},
      {"a private address is refused", ip, "IBN:192.168.0.1", "",
       {{"No associated fqdn/ip-quad, flag removed: IBN:192.168.0.1", 0}}},
      {"an IPv6 address", ip, "IBN:2001|db8||1", "IBN:2001|db8||1", {}},
      {"an IPv6 address with another separator", {.iflags = "IBN", .separator = ';'}, "IBN:2001;db8;;1",
       "IBN:2001;db8;;1", {}},
      {"a carrier that is also a flag of its kind is never orphaned", {.iflags = "INA", .ip_carriers = "INA"},
       "INA:host.example.org", "INA:host.example.org", {}},
      {"an invalid carrier that is also a flag goes once", {.iflags = "INA", .ip_carriers = "INA"}, "INA", "",
       {{"Missing/invalid fqdn/ip-quad, flag removed: INA", 0}}},
      {"an e-mail carrier serves the flag", mail, "IEM:joe@example.org,IMI", "IEM:joe@example.org,IMI", {}},
      {"e-mail carrier and flag without address go", mail, "IEM,IMI", "",
       {{"Missing/invalid e-mail address, flag removed: IEM", 0},
        {"No associated e-mail address, flag removed: IMI", 4}}},
      {"the system name serves e-mail flags", mail, "IMI,ITX", "IMI,ITX", {}, "joe@example.org"},
      {"a host is no e-mail address", mail, "IMI:host.example.org", "",
       {{"No associated e-mail address, flag removed: IMI:host.example.org", 0}}},
      {"an orphaned e-mail carrier", mail, "IEM:joe@example.org", "",
       {{"Orphaned e-mail carrier flag removed: IEM:joe@example.org", 0}}},
      {"kinds do not serve each other",
       {.iflags = "IBN", .eflags = "IMI", .ip_carriers = "INA", .email_carriers = "IEM"},
       "INA:host.example.org,IMI,IEM:joe@example.org,IBN", "INA:host.example.org,IMI,IEM:joe@example.org,IBN", {}},
      {"carriers are checked before flags, orphans last",
       {.iflags = "IBN", .eflags = "IMI", .ip_carriers = "INA", .email_carriers = "IEM"},
       "IMI,IEM:joe@example.org,INA:host.example.org,IBN:x", "IMI,IEM:joe@example.org,INA:host.example.org,IBN:x",
       {}},
      {"an orphan report follows the flag reports",
       {.iflags = "IBN", .eflags = "IMI", .ip_carriers = "INA", .email_carriers = "IEM"},
       "IEM:joe@example.org,INA,IBN", "",
       {{"Missing/invalid fqdn/ip-quad, flag removed: INA", 20},
        {"No associated fqdn/ip-quad, flag removed: IBN", 24},
        {"Orphaned e-mail carrier flag removed: IEM:joe@example.org", 0}}},
      {"internet flags run after conversion and before duplicates",
       {.iflags = "IBN", .ip_carriers = "INA", .convert = {"IP,INA"}}, "IP:host.example.org,IBN,IBN",
       "INA:host.example.org,IBN",
       {{"Erroneus flag IP:host.example.org replaced by INA", 0}, {"Duplicate flag removed: IBN", 24}}},
  };
  for (const Case& c : cases) run_case(c);
}

TEST(FlagsFieldTest, WorkspaceIsSetAfreshForEveryField) {
  FakePlatform platform;
  RunContext ctx{platform};
  ctx.settings.flags_list = "CM,XA";
  ctx.settings.user_list = "ENC";
  // The order matters: the first step leaves a moved XA and a user marker in the shared workspace,
  // the second would show the moved flag if it stayed, and the third would keep ENC if the marker
  // did.
  struct Step {
    std::string field;
    std::string expected;
  } steps[] = {
      {"CM,U,XA,ENC", "XA,CM,U,ENC"},  // XA moved
      {"CM,U,ENC", "CM,U,ENC"},        // no moved flag left over
      {"ENC", ""},                     // no marker left over: ENC is a regular flag here
      {"XA", "XA"},
  };
  long line_number = 0;
  for (const Step& step : steps) {
    const std::string line = ",1,Sys,Town,Joe_Doe,-Unpublished-,300," + step.field;
    std::string flags = step.field;
    check_flags_field(ctx, ctx.validate.flags, line, flags, ++line_number, line.size() - flags.size(), "Sys");
    EXPECT_EQ(flags, step.expected) << step.field;
  }
}

// Fields met again in one run are judged as the first time: a repaired field
// is reported every time, and an internet flag's fate follows each line's
// system name.
TEST(FlagsFieldTest, FieldsMetAgainAreJudgedAlike) {
  FakePlatform platform;
  RunContext ctx{platform};
  ctx.settings.flags_list = "CM,XA";
  ctx.settings.iflags_list = "IBN";
  // "CM,IBN" comes twice with different system names: a host keeps IBN, Sys does not, so a result
  // remembered by the field text alone would be wrong the second time. The last step returns to a
  // legal field after repaired ones.
  struct Step {
    std::string field;
    std::string system_name;
    std::string expected;
    bool reported;
  } steps[] = {
      {"CM,XA", "Sys", "CM,XA", false},         {"CM,XA", "Sys", "CM,XA", false},
      {"CM,CM", "Sys", "CM", true},             {"CM,CM", "Sys", "CM", true},
      {"CM,IBN", "bbs.example.org", "CM,IBN", false}, {"CM,IBN", "Sys", "CM", true},
      {"CM,XA", "Sys", "CM,XA", false},
  };
  long line_number = 0;
  for (const Step& step : steps) {
    const std::string line = ",1," + step.system_name + ",Town,Joe_Doe,-Unpublished-,300," + step.field;
    std::string flags = step.field;
    // Emptied before the call so that a report from an earlier step is not taken for this one's.
    platform.console.clear();
    check_flags_field(ctx, ctx.validate.flags, line, flags, ++line_number, line.size() - flags.size(),
                      step.system_name);
    EXPECT_EQ(flags, step.expected) << step.field << " line " << line_number;
    EXPECT_EQ(!platform.console.empty(), step.reported) << step.field << " line " << line_number;
  }
}

// The hash of a field takes every byte, at every length: the steps of eight
// bytes, the overlapping last steps of eight and of four, and the short
// fields read byte by byte. A field kept is found again; one that differs in
// a single byte is not.
TEST(CleanFlagFieldsTest, EveryByteCounts) {
  for (size_t length = 0; length <= 40; ++length) {
    std::string field;
    // Letters, so that putting a comma in their place below is sure to change the byte.
    for (size_t i = 0; i < length; ++i) field += static_cast<char>('A' + i % 26);
    CleanFlagFields fields;
    const uint64_t hash = CleanFlagFields::hash(field);
    fields.add(field, hash);
    EXPECT_TRUE(fields.contains(field, hash)) << length;
    for (size_t i = 0; i < length; ++i) {
      std::string other = field;
      other[i] = ',';
      const uint64_t other_hash = CleanFlagFields::hash(other);
      // Equal hashes here would mean that the byte at i does not count at this length. Hashes of
      // different fields can collide in general, so this check rests on the fixed inputs.
      EXPECT_NE(other_hash, hash) << "length " << length << " byte " << i;
      EXPECT_FALSE(fields.contains(other, other_hash)) << "length " << length << " byte " << i;
    }
  }
}

}  // namespace
}  // namespace torvex::testing
