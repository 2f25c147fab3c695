/*
 * Checks how single option items, from a command line or a config file, change the settings. The
 * tests are tables: a case applies its items in order to a new run through Applied, then compares
 * the result code and the settings concerned. An item is cut to its buffer, environment references
 * are expanded, and then signs, option letter and value are read, so many cases probe what one
 * step hands to the next. The later tests call expand_environment, phone_key and
 * apply_command_line directly.
 */
#include "config/options.h"

#include <gtest/gtest.h>

#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

// Applies items in order to a fresh run; keeps the last result.
struct Applied {
  FakePlatform platform;
  RunContext ctx{platform};
  int result = 0;

  // The environment is set before the first item runs, because items are expanded as they are
  // applied. The result is overwritten by each item, so a failure in an earlier item is hidden by
  // a later success; tests of failures therefore pass a single item.
  explicit Applied(const std::vector<std::string>& items,
                   const std::map<std::string, std::string>& env = {}) {
    platform.env = env;
    // The result as the tables write it: 0 applied, 1 invalid, -1 expansion failed.
    for (const std::string& item : items) result = static_cast<int>(apply_option(ctx, item));
  }
  const Settings& settings() const { return ctx.settings; }
};

// The brackets make empty items and leading or trailing blanks visible in a failure message.
std::string describe(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += "[" + item + "]";
  return text;
}

// Result 0 here means accepted without effect, such as comments, lone signs and options that lack
// a needed value. Expansion comes before the comment test, so "# 100%" fails with -1 for its
// unpaired percent sign, while "#-q=%PATH%" passes because PATH is set for these runs. An unknown
// letter or a leading blank gives 1.
TEST(ApplyOption, ItemsThatChangeNothing) {
  struct Case {
    std::string item;
    int result;
  } cases[] = {
      {"", 0},          {";comment", 0},   {"\r", 0},          {"\nq", 0},
      {"#anything", 0}, {"#-q=%PATH%", 0}, {"-", 0},           {"/-+", 0},
      {"   ", 1},       {" q", 1},         {"O", 1},           {"v", 1},
      {"W=1", 1},       {"1", 1},          {"?", 1},           {"-?", 1},
      {"\x01", 1},      {"\xff", 1},       {"$q", 1},          {"=q", 1},
      {"c", 0},         {"-c", 0},         {"c=", 0},          {"e", 0},
      {"-e=", 0},       {"g", 0},          {"j", 0},           {"-j", 0},
      {"s", 0},         {"s=a", 0},        {"s=Z", 0},         {"s=_", 0},
      {"s=:", 0},       {"s=,", 0},        {"u", 0},           {"x", 0},
      {"+x", 0},        {"x=\\", 0},       {"i", 0},           {"f", 0},
      {"k", 0},         {"k=", 0},         {"k=abc", 0},       {"r", 0},
      {"z", 0},         {"y", 0},          {"# 100%", -1},     {"%UNSET%", -1},
      {";%UNSET%", -1}, {"q%", -1},        {"%%", -1},         {"x=2:512/100", 1},
  };
  const Settings initial;
  for (const Case& c : cases) {
    Applied run({c.item}, {{"PATH", "/bin"}});
    EXPECT_EQ(run.result, c.result) << describe({c.item});
    // The whole settings object is compared, so a failing item may not leave a partial change
    // either.
    EXPECT_TRUE(run.settings() == initial) << describe({c.item});
  }
}

// Numbers are read up to the first character that does not fit, so 12x gives 12, and k=99999999999
// stops at 32767, the largest int16_t. Text without a number leaves the field alone: k=abc keeps
// the earlier 5. A backslash marks the value as text, so e=\1X goes to a flag list and the mode
// stays 2. With both signs before f, the minus wins in either order.
TEST(ApplyOption, SignedNumberSettings) {
  struct Case {
    std::vector<std::string> items;
    // A pointer to member lets one loop check a different field in each case.
    int16_t Settings::*field;
    int16_t expected;
  } cases[] = {
      {{"e=1"}, &Settings::suspect_character_mode, 1},
      {{"-e=1"}, &Settings::suspect_character_mode, -1},
      {{"e=0"}, &Settings::suspect_character_mode, 0},
      {{"e=3x"}, &Settings::suspect_character_mode, 3},
      {{"e=\\1X"}, &Settings::suspect_character_mode, 2},
      {{"r=-2"}, &Settings::day_number_mode, -2},
      {{"r=2"}, &Settings::day_number_mode, 2},
      {{"-r=2"}, &Settings::day_number_mode, 0},
      {{"-r"}, &Settings::day_number_mode, 0},
      {{"r=-x"}, &Settings::day_number_mode, 1},
      {{"r=\\-2,XA"}, &Settings::day_number_mode, 1},
      {{"c=2"}, &Settings::point_comma_mode, 2},
      {{"c=12abc"}, &Settings::point_comma_mode, 12},
      {{"-c=1"}, &Settings::point_comma_mode, 1},
      {{"s=1"}, &Settings::boss_comma_mode, 1},
      {{"k=5"}, &Settings::kill_mask, 5},
      {{"k= 7"}, &Settings::kill_mask, 7},
      {{"k=+6"}, &Settings::kill_mask, 6},
      {{"k=-3"}, &Settings::kill_mask, -3},
      {{"k=12x"}, &Settings::kill_mask, 12},
      {{"k=99999999999"}, &Settings::kill_mask, 32767},
      {{"k=5", "k=abc"}, &Settings::kill_mask, 5},
      {{"-k"}, &Settings::kill_mask, 0},
      {{"-k=5"}, &Settings::kill_mask, 0},
      {{"K:9"}, &Settings::kill_mask, 9},
      {{"k9"}, &Settings::kill_mask, 9},
      {{"u=BOSS"}, &Settings::boss_phone_rule, 1},
      {{"u=boss"}, &Settings::boss_phone_rule, 1},
      {{"-u=BoSs"}, &Settings::boss_phone_rule, -1},
      {{"u=BOSSY"}, &Settings::boss_phone_rule, 0},
      {{"+f"}, &Settings::phone_file_mode, 1},
      {{"-f"}, &Settings::phone_file_mode, -1},
      {{"+-f"}, &Settings::phone_file_mode, -1},
      {{"-+f"}, &Settings::phone_file_mode, -1},
      {{"+f", "f"}, &Settings::phone_file_mode, 1},
      {{"+f=CM"}, &Settings::phone_file_mode, 1},
  };
  for (const Case& c : cases) {
    Applied run(c.items);
    EXPECT_EQ(run.result, 0) << describe(c.items);
    EXPECT_EQ(run.settings().*c.field, c.expected) << describe(c.items);
  }
}

// Several switches react differently to a bare letter and to one with a value. A bare b clears
// node_line_skip, but b=300 leaves it as it was, so -b followed by b=300 is still true. In the
// same way n=FOO does not undo an earlier -n. Some items touch a switch of another letter: *
// clears what ! has set.
TEST(ApplyOption, Switches) {
  struct Case {
    std::vector<std::string> items;
    bool Settings::*field;
    bool expected;
  } cases[] = {
      {{"a"}, &Settings::nodelist_age_check, true},
      {{"-a"}, &Settings::nodelist_age_check, false},
      {{"-a=whatever"}, &Settings::nodelist_age_check, false},
      {{"-a", "A"}, &Settings::nodelist_age_check, true},
      {{"b"}, &Settings::node_line_skip, false},
      {{"-b"}, &Settings::node_line_skip, true},
      {{"-b", "b"}, &Settings::node_line_skip, false},
      {{"-b=300"}, &Settings::node_line_skip, true},
      {{"-b", "b=300"}, &Settings::node_line_skip, true},
      {{"d"}, &Settings::difference_file_switch, true},
      {{"-d"}, &Settings::difference_file_switch, false},
      {{"-d", "d=DIFF"}, &Settings::difference_file_switch, true},
      {{"-+d"}, &Settings::difference_file_switch, true},
      {{"+d"}, &Settings::diff_only_mode, true},
      {{"+d", "d"}, &Settings::diff_only_mode, false},
      {{"!"}, &Settings::skip_nodelist_check, true},
      {{"!", "-!"}, &Settings::skip_nodelist_check, false},
      {{"!", "*"}, &Settings::skip_nodelist_check, false},
      {{"*"}, &Settings::check_only_run, true},
      {{"-*=x"}, &Settings::check_only_run, true},
      {{"-m"}, &Settings::abort_pause, false},
      {{"-m", "m"}, &Settings::abort_pause, true},
      {{"-m", "-m=MAGIC"}, &Settings::abort_pause, false},
      {{"-n"}, &Settings::nodelist_not_checked, true},
      {{"-n", "n=FOO"}, &Settings::nodelist_not_checked, true},
      {{"n=FOO"}, &Settings::nodelist_not_checked, false},
      {{"u=ALL"}, &Settings::unpublish_all, true},
      {{"u=all", "-u=All"}, &Settings::unpublish_all, false},
      {{"+x=SINGLE"}, &Settings::single_word_names_allowed, true},
      {{"+x=singleWORDnames"}, &Settings::single_word_names_allowed, true},
      {{"x=SINGLE"}, &Settings::single_word_names_allowed, false},
      {{"+x=SINGLEWORDNAMES", "-+x=SINGLE"}, &Settings::single_word_names_allowed, false},
      {{"+x=SINGL"}, &Settings::single_word_names_allowed, false},
      {{"+p"}, &Settings::point_keyword, true},
      {{"+p", "p=LIST"}, &Settings::point_keyword, false},
  };
  for (const Case& c : cases) {
    Applied run(c.items);
    EXPECT_EQ(run.result, 0) << describe(c.items);
    EXPECT_EQ(run.settings().*c.field, c.expected) << describe(c.items);
  }
}

// The value counts as mono when it starts with m in either case, after at most one = or : has been
// skipped. So qm works without a separator, whereas q==mono leaves =mono and does not match. A
// slash among the signs is ignored, and a plain q switches mono off again.
TEST(ApplyOption, QueryAndMonoForms) {
  struct Case {
    std::vector<std::string> items;
    bool query;
    bool mono;
  } cases[] = {
      {{"q"}, true, false},         {{"Q=MONO"}, true, true},  {{"q:m"}, true, true},
      {{"qm"}, true, true},         {{"/q=mono"}, true, true}, {{"-q=mono"}, false, true},
      {{"/-q"}, false, false},      {{"//q"}, true, false},    {{"+/-/q"}, false, false},
      {{"q=mono", "q"}, true, false}, {{"q=xmono"}, true, false}, {{"q==mono"}, true, false},
  };
  for (const Case& c : cases) {
    Applied run(c.items);
    EXPECT_EQ(run.result, 0) << describe(c.items);
    EXPECT_EQ(run.settings().query_mode, c.query) << describe(c.items);
    EXPECT_EQ(run.settings().mono_display, c.mono) << describe(c.items);
  }
}

// A minus sign stores a mark in place of the name and the value after it is ignored: -n=FOO gives
// kNoneMark. For c the program name is appended to the directory, with a slash if none is there,
// and the cut comes last: 75 characters plus /PCMERGE are cut to 79, which leaves /PCM. In y an
// underscore becomes a blank, and a bare y keeps the old name.
TEST(ApplyOption, TextSettings) {
  // At 100 characters this is longer than both limits met below, 79 for file names and 36 for the
  // list name and the carrier lists.
  const std::string long_name(100, 'N');
  struct Case {
    std::vector<std::string> items;
    std::string Settings::*field;
    std::string expected;
  } cases[] = {
      {{"n"}, &Settings::nodelist_name, "REGION28"},
      {{"-n"}, &Settings::nodelist_name, kNoneMark},
      {{"-n=FOO"}, &Settings::nodelist_name, kNoneMark},
      {{"n=FOO"}, &Settings::nodelist_name, "FOO"},
      {{"nNODELIST"}, &Settings::nodelist_name, "NODELIST"},
      {{"n:FOO"}, &Settings::nodelist_name, "FOO"},
      {{"n==FOO"}, &Settings::nodelist_name, "=FOO"},
      {{"n=FOO "}, &Settings::nodelist_name, "FOO "},
      {{"n=" + long_name}, &Settings::nodelist_name, long_name.substr(0, 79)},
      {{"h"}, &Settings::header_file_name, ""},
      {{"h=HEAD.TXT"}, &Settings::header_file_name, "HEAD.TXT"},
      {{"-h"}, &Settings::header_file_name, kNoneMark},
      {{"-h=X"}, &Settings::header_file_name, kNoneMark},
      {{"h=X", "h"}, &Settings::header_file_name, ""},
      {{"t=TAIL"}, &Settings::trailer_file_name, "TAIL"},
      {{"-t"}, &Settings::trailer_file_name, kNoneMark},
      {{"t=" + long_name}, &Settings::trailer_file_name, long_name.substr(0, 79)},
      {{"l"}, &Settings::log_file_name, "TORVEX.LOG"},
      {{"-l=new.log"}, &Settings::log_file_name, "new.log"},
      {{"p=out/LIST"}, &Settings::pointlist_name, "out/LIST"},
      {{"+p"}, &Settings::pointlist_name, ""},
      {{"d=P28-DIFF"}, &Settings::difference_file_name, "P28-DIFF"},
      {{"c=/opt/tools"}, &Settings::pcmerge_path, "/opt/tools/PCMERGE"},
      {{"c=/opt/tools/"}, &Settings::pcmerge_path, "/opt/tools/PCMERGE"},
      {{"c=tools"}, &Settings::pcmerge_path, "tools/PCMERGE"},
      {{"-c=x"}, &Settings::pcmerge_path, kNeverConvertMark},
      {{"c=/opt", "-c=/opt"}, &Settings::pcmerge_path, kNeverConvertMark},
      {{"c=" + long_name}, &Settings::pcmerge_path, long_name.substr(0, 79)},
      {{"c=" + long_name.substr(0, 75)}, &Settings::pcmerge_path, long_name.substr(0, 75) + "/PCM"},
      {{"y=My_Region_List"}, &Settings::list_name, "My Region List"},
      {{"y=" + long_name}, &Settings::list_name, long_name.substr(0, 36)},
      {{"y=a_b", "y"}, &Settings::list_name, "a b"},
      {{"e=\\1X"}, &Settings::eflags_list, "1X"},
      {{"e=ABC"}, &Settings::eflags_list, "ABC"},
      {{"-e=ABC"}, &Settings::email_carrier_list, "ABC"},
      {{"-e=\\1X"}, &Settings::email_carrier_list, "1X"},
      {{"-e=" + long_name}, &Settings::email_carrier_list, long_name.substr(0, 36)},
      {{"-e=ABC"}, &Settings::eflags_list, ""},
      {{"j=IBN,ITN"}, &Settings::iflags_list, "IBN,ITN"},
      {{"j=\\X"}, &Settings::iflags_list, "\\X"},
      {{"-j=ABC"}, &Settings::ip_carrier_list, "ABC"},
      {{"-j=" + long_name}, &Settings::ip_carrier_list, long_name.substr(0, 36)},
      {{"g=ABC"}, &Settings::user_list, "ABC"},
  };
  for (const Case& c : cases) {
    Applied run(c.items);
    EXPECT_EQ(run.result, 0) << describe(c.items);
    EXPECT_EQ(run.settings().*c.field, c.expected) << describe(c.items);
  }
}

// A minus sign selects mode 2 and its absence mode 1, whether or not a file name follows; the last
// item decides.
TEST(ApplyOption, LogModes) {
  struct Case {
    std::vector<std::string> items;
    uint8_t mode;
  } cases[] = {{{"l"}, 1}, {{"-l"}, 2}, {{"l=a.log"}, 1}, {{"-l=a.log"}, 2}, {{"-l", "l"}, 1}};
  for (const Case& c : cases) {
    Applied run(c.items);
    EXPECT_EQ(run.settings().log_mode, c.mode) << describe(c.items);
  }
}

// The value of f is split at the first U that follows a comma, in either case, and the rest
// becomes the user list without its leading comma. CM,V34,U,A,U,B therefore gives CM,V34 and
// A,U,B, while U,ABC has no comma before its U and stays whole. An empty rest keeps the earlier
// user list. A minus with text behind it fills the excluded list instead, but a lone minus is
// stored as a flag list.
TEST(ApplyOption, FlagsUserAndExcludedLists) {
  struct Case {
    std::vector<std::string> items;
    std::string flags;
    std::string user;
    std::string excluded;
  } cases[] = {
      {{"f=CM,XA,U,ABC"}, "CM,XA", "ABC", ""},
      {{"f=CM,XA,U,ABC,DEF"}, "CM,XA", "ABC,DEF", ""},
      {{"g=OLD", "f=CM,XA,U"}, "CM,XA", "OLD", ""},
      {{"g=OLD", "f=CM,XA,U,"}, "CM,XA", "OLD", ""},
      {{"f=CM,XA,u,ABC"}, "CM,XA", "ABC", ""},
      {{"f=CM,UABC"}, "CM", "ABC", ""},
      {{"f=U,ABC"}, "U,ABC", "", ""},
      {{"f=CM,V34,U,A,U,B"}, "CM,V34", "A,U,B", ""},
      {{"f=@"}, "@", "", ""},
      {{"f=-"}, "-", "", ""},
      {{"f=-XA,CM"}, "", "", "XA,CM"},
      {{"-f=-XA"}, "", "", "XA"},
      {{"f=CM", "f=XA"}, "XA", "", ""},
  };
  for (const Case& c : cases) {
    Applied run(c.items);
    EXPECT_EQ(run.result, 0) << describe(c.items);
    EXPECT_EQ(run.settings().flags_list, c.flags) << describe(c.items);
    EXPECT_EQ(run.settings().user_list, c.user) << describe(c.items);
    EXPECT_EQ(run.settings().excluded_flag_list, c.excluded) << describe(c.items);
  }
}

// These options append to a list, and a leading backslash is removed after it has forced the value
// to be taken as text: c=\2,XA is a rule, not mode 2. The minus is ignored for c, x and m but
// empties the list for i, where the name behind it is not stored either: i=A, -i=B, i=C leaves C
// alone.
TEST(ApplyOption, TextLists) {
  // Longer than the 36 characters an entry keeps; three copies make 120, which exceeds the 79 kept
  // for a segment name.
  const std::string long_text(40, 'R');
  using List = std::vector<std::string>;
  struct Case {
    std::vector<std::string> items;
    List Settings::*list;
    List expected;
  } cases[] = {
      {{"c=\\2,XA"}, &Settings::convert_rules, {"2,XA"}},
      {{"c=A,B", "-c=C,D"}, &Settings::convert_rules, {"A,B", "C,D"}},
      {{"c=," + long_text}, &Settings::convert_rules, {("," + long_text).substr(0, 36)}},
      {{"r=\\-2,XA"}, &Settings::redundant_rules, {"-2,XA"}},
      {{"r=XA,CM", "r=-x"}, &Settings::redundant_rules, {"XA,CM", "-x"}},
      {{"r=" + long_text}, &Settings::redundant_rules, {long_text.substr(0, 36)}},
      {{"x=\\2B"}, &Settings::name_exclude_list, {"2B"}},
      {{"x=Name", "-x=Other"}, &Settings::name_exclude_list, {"Name", "Other"}},
      {{"x=" + long_text}, &Settings::name_exclude_list, {long_text.substr(0, 36)}},
      {{"+x=Name"}, &Settings::name_exclude_list, {}},
      {{"+x=Name", "-+x=\\Other"}, &Settings::single_word_list, {"Name", "Other"}},
      {{"m=A", "-m=B", "+m=C"}, &Settings::magic_list, {"A", "B", "C"}},
      {{"m=A", "+m"}, &Settings::magic_list, {}},
      {{"i=A.LST", "I=B.LST"}, &Settings::segment_list, {"A.LST", "B.LST"}},
      {{"i=A", "-i"}, &Settings::segment_list, {}},
      {{"i=A", "-i=B", "i=C"}, &Settings::segment_list, {"C"}},
      {{"i=" + long_text + long_text + long_text}, &Settings::segment_list, {std::string(79, 'R')}},
  };
  for (const Case& c : cases) {
    Applied run(c.items);
    EXPECT_EQ(run.result, 0) << describe(c.items);
    EXPECT_EQ(run.settings().*c.list, c.expected) << describe(c.items);
  }
}

TEST(ApplyOption, FullListsDropFurtherEntries) {
  struct Case {
    const char* item_format;  // %d gets the entry's number from 1
    size_t capacity;
    // The lists hold different element types, so no single member pointer type fits them; a lambda
    // without captures converts to this function pointer.
    size_t (*size)(const Settings&);
  } cases[] = {
      {"c=R%d,X", kMaxRules, [](const Settings& s) { return s.convert_rules.size(); }},
      {"r=R%d", kMaxRules, [](const Settings& s) { return s.redundant_rules.size(); }},
      {"x=N%d", kMaxNames, [](const Settings& s) { return s.name_exclude_list.size(); }},
      {"+x=N%d", kMaxNames, [](const Settings& s) { return s.single_word_list.size(); }},
      {"x=2:280/1.%d", kMaxPointExcludes, [](const Settings& s) { return s.point_exclude_list.size(); }},
      {"u=%d", kMaxPhoneExcludes, [](const Settings& s) { return s.phone_exclude_list.size(); }},
      {"m=M%d", kMaxMagicEntries, [](const Settings& s) { return s.magic_list.size(); }},
      {"i=S%d", kMaxSegments, [](const Settings& s) { return s.segment_list.size(); }},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    RunContext ctx(platform);
    // Goes three entries past the capacity, so the limit is met and then tried again while the
    // list is full.
    for (size_t n = 1; n <= c.capacity + 3; ++n) {
      char item[40];
      std::snprintf(item, sizeof item, c.item_format, static_cast<int>(n));
      // An entry dropped from a full list is still reported as applied, so the caller goes on to
      // the next item.
      EXPECT_EQ(apply_option(ctx, item), OptionResult::applied) << item;
      EXPECT_EQ(c.size(ctx.settings), std::min(n, c.capacity)) << item;
    }
  }
}

// Adds 55 entries to lists that hold 50. The last one must be number 50, which shows that new
// entries are dropped and old ones are not pushed out.
TEST(ApplyOption, FullListsKeepTheirFirstEntries) {
  FakePlatform platform;
  RunContext ctx(platform);
  for (int n = 1; n <= 55; ++n) {
    apply_option(ctx, "r=R" + std::to_string(n));
    apply_option(ctx, "x=2:280/1." + std::to_string(n));
    apply_option(ctx, "u=" + std::to_string(n));
  }
  EXPECT_EQ(ctx.settings.redundant_rules.back(), "R50");
  EXPECT_EQ(ctx.settings.point_exclude_list.back(), (PointAddress{2, 280, 1, 50}));
  EXPECT_EQ(ctx.settings.phone_exclude_list.back(), 50);
}

// A speed is cut to eight characters without spilling into the next slot: 123456789,2400 gives
// 12345678 and 2400. Two commas in a row leave an empty slot in between, so later speeds keep
// their positions.
TEST(ApplyOption, SpeedList) {
  // Builds b=1,2,...,31, one speed more than the 30 that the matching case expects to be kept.
  const std::string thirty_one = [] {
    std::string text = "b=1";
    for (int n = 2; n <= 31; ++n) text += "," + std::to_string(n);
    return text;
  }();
  struct Case {
    std::vector<std::string> items;
    std::vector<std::string> filled;  // the first slots; the rest must be empty
  } cases[] = {
      {{"b=300,1200,,2400"}, {"300", "1200", "", "2400"}},
      {{"b=123456789"}, {"12345678"}},
      {{"b=123456789,2400"}, {"12345678", "2400"}},
      {{"b=,300"}, {"", "300"}},
      {{"b=300,2400", "b=9600"}, {"9600"}},
      {{"B:300"}, {"300"}},
      {{thirty_one}, [] {
         std::vector<std::string> speeds;
         for (int n = 1; n <= 30; ++n) speeds.push_back(std::to_string(n));
         return speeds;
       }()},
  };
  for (const Case& c : cases) {
    Applied run(c.items);
    EXPECT_EQ(run.result, 0) << describe(c.items);
    // The slots after the expected ones are checked as well, because a new b= must wipe the old
    // list: after b=300,2400 and then b=9600, slot 1 has to be empty.
    for (size_t slot = 0; slot < kSpeedSlots; ++slot) {
      std::string expected = slot < c.filled.size() ? c.filled[slot] : "";
      EXPECT_EQ(run.settings().speed_list[slot], expected) << describe(c.items) << " slot " << slot;
    }
  }
}

// A value that starts with a digit is read as an address and needs zone, net, node and point, so
// 2:512/100 is refused for its missing point, with a console message that repeats the value. Text
// behind a full address is ignored. With a backslash the same digits are taken as a name, so this
// list stays empty.
TEST(ApplyOption, PointExcludeAddresses) {
  struct Case {
    std::string item;
    int result;
    std::vector<PointAddress> excluded;
    std::string console;
  } cases[] = {
      {"x=2:512/100.0", 0, {{2, 512, 100, 0}}, ""},
      {"x=2:280/1.5", 0, {{2, 280, 1, 5}}, ""},
      {"-x=2:280/1.5xyz", 0, {{2, 280, 1, 5}}, ""},
      {"x=2:512/100", 1, {}, "Problem with pointnumber: 2:512/100\n"},
      {"x=2:512", 1, {}, "Problem with pointnumber: 2:512\n"},
      {"x=2.512/100.0", 1, {}, "Problem with pointnumber: 2.512/100.0\n"},
      {"x=2:512/100.x", 1, {}, "Problem with pointnumber: 2:512/100.x\n"},
      {"x=\\2:512/100.0", 0, {}, ""},
  };
  for (const Case& c : cases) {
    Applied run({c.item});
    EXPECT_EQ(run.result, c.result) << c.item;
    EXPECT_EQ(run.settings().point_exclude_list, c.excluded) << c.item;
    EXPECT_EQ(run.platform.console, c.console) << c.item;
  }
}

// The key is the number formed by the last nine digits, so (0031) 99 1234567 and 31-99-1234567
// give the same 991234567. Text without digits is stored as key 0. BOSS and ALL are words of their
// own and add no key, but they must match in full: ALLE is treated as a phone number and gives 0.
TEST(ApplyOption, PhoneExcludeKeys) {
  struct Case {
    std::string item;
    std::vector<int32_t> keys;
  } cases[] = {
      {"u=(0031) 99 1234567", {991234567}},
      {"u=31-99-1234567", {991234567}},
      {"u=none", {0}},
      {"-u=42", {42}},
      {"u=BOSS", {}},
      {"u=ALL", {}},
      {"u=ALLE", {0}},
  };
  for (const Case& c : cases) {
    Applied run({c.item});
    EXPECT_EQ(run.settings().phone_exclude_list, c.keys) << c.item;
  }
}

// A value resets the net to 280 unless it brings a net of its own, even if no zone can be read:
// after z=3:100, z=x keeps zone 3 but returns to net 280. A bare z changes neither. Colon and
// comma both separate zone and net.
TEST(ApplyOption, DefaultZoneAndNet) {
  struct Case {
    std::vector<std::string> items;
    uint16_t zone;
    uint16_t net;
  } cases[] = {
      {{"z=1"}, 1, 280},
      {{"z=2:512"}, 2, 512},
      {{"z=3,100"}, 3, 100},
      {{"z=3:100", "z=x"}, 3, 280},
      {{"z=3:100", "z=5:x"}, 5, 280},
      {{"z=3:100", "z"}, 3, 100},
      {{"Z:4:5"}, 4, 5},
  };
  for (const Case& c : cases) {
    Applied run(c.items);
    EXPECT_EQ(run.settings().default_zone, c.zone) << describe(c.items);
    EXPECT_EQ(run.settings().default_net, c.net) << describe(c.items);
  }
}

// The first character decides. A digit sets the comma mode, a letter or one of _ : , is refused as
// separator and leaves the bar in place, and another character, even one above 127, becomes the
// separator.
TEST(ApplyOption, Ipv6SeparatorAndBossCommaMode) {
  struct Case {
    std::string item;
    char separator;
    int16_t boss_comma_mode;
  } cases[] = {
      {"s=;", ';', 0}, {"s=a", '|', 0},  {"s=_", '|', 0},       {"s=:", '|', 0},       {"s=,", '|', 0},
      {"s=1", '|', 1}, {"s=\\", '\\', 0}, {"s=\xb3", '\xb3', 0}, {"s=#x", '#', 0},      {"-s=2", '|', 2},
  };
  for (const Case& c : cases) {
    Applied run({c.item});
    EXPECT_EQ(run.settings().ipv6_separator, c.separator) << c.item;
    EXPECT_EQ(run.settings().boss_comma_mode, c.boss_comma_mode) << c.item;
  }
}

// Expansion comes before the item is taken apart, so a variable can supply the sign, the letter or
// the whole item: with PFX set to a minus, %PFX%n=X acts as -n=X. Names are looked up in upper
// case. On failure nothing is applied and the name stays empty.
TEST(ApplyOption, EnvironmentReferencesInItems) {
  struct Case {
    std::string item;
    std::map<std::string, std::string> env;
    int result;
    std::string nodelist_name;
  } cases[] = {
      {"n=%nodedir%/NODELIST", {{"NODEDIR", "/net"}}, 0, "/net/NODELIST"},
      {"%OPT%", {{"OPT", "n=FROMENV"}}, 0, "FROMENV"},
      {"%PFX%n=X", {{"PFX", "-"}}, 0, kNoneMark},
      {"n=%LONG%", {{"LONG", std::string(300, 'L')}}, 0, std::string(79, 'L')},
      {"n=%UNSET%", {}, -1, ""},
      {"n=50%", {}, -1, ""},
  };
  for (const Case& c : cases) {
    Applied run({c.item}, c.env);
    EXPECT_EQ(run.result, c.result) << c.item;
    EXPECT_EQ(run.settings().nodelist_name, c.nodelist_name) << c.item;
  }
}

// The explicit lengths keep the zero byte inside the strings. An item ends at its first zero byte,
// so the first of them acts as y=ab and the second as an empty item, which is accepted and leaves
// the default name.
TEST(ApplyOption, ItemsOfAnyLengthAndBytes) {
  struct Case {
    std::string item;
    int result;
    std::string list_name;
  } cases[] = {
      {"y=" + std::string(300, 'a'), 0, std::string(36, 'a')},
      {std::string("y=ab\0cd", 7), 0, "ab"},
      {std::string("\0w=1", 4), 0, "Pointlist"},
      {"y=\x80\xff\x01", 0, "\x80\xff\x01"},
      // The item is cut to its buffer before the expansion: the reference beyond it is never seen.
      {"y=x" + std::string(260, ' ') + "%UNSET%", 0, "x" + std::string(35, ' ')},
  };
  for (const Case& c : cases) {
    Applied run({c.item});
    // The message gives the length, which differs for each case, because some items hold bytes
    // that do not print well.
    EXPECT_EQ(run.result, c.result) << c.item.size();
    EXPECT_EQ(run.settings().list_name, c.list_name) << c.item.size();
  }
}

TEST(ApplyOption, WildcardSegmentsAreNotStoredAsNames) {
  TempDir dir;
  dir.write("A.PTS", "");
  dir.write("B.PTS", "");
  ScopedWorkingDirectory inside(dir.path());
  for (std::string pattern : {"*.PTS", "?.PTS", "PT##.LST", "@.PTS"}) {
    Applied run({"i=" + pattern});
    // This checks that the pattern text itself is not stored; it says nothing about which matching
    // names were added.
    for (const std::string& entry : run.settings().segment_list) EXPECT_NE(entry, pattern);
  }
  // A full list takes neither patterns nor names.
  FakePlatform platform;
  RunContext ctx(platform);
  // Fills the list with S0 to S199, so the last entry shows below whether anything was added or
  // replaced.
  for (size_t n = 0; n < kMaxSegments; ++n) apply_option(ctx, "i=S" + std::to_string(n));
  apply_option(ctx, "i=*.PTS");
  apply_option(ctx, "i=FOO");
  EXPECT_EQ(ctx.settings.segment_list.size(), kMaxSegments);
  EXPECT_EQ(ctx.settings.segment_list.back(), "S199");
}

// A value may fill the text up to 252 characters and plain text up to 253, so %A%yyy with a long
// value ends in a single y. Inserted values are not scanned again: A holding %B% yields %B%. A
// name may have 29 characters but not 30. If any reference fails, the text stays as it was,
// including references before it that could be resolved.
TEST(ExpandEnvironment, ReplacesReferences) {
  const std::string value300(300, 'v');
  const std::string name29(29, 'N');
  struct Case {
    std::string text;
    std::map<std::string, std::string> env;
    bool ok;
    std::string expected;  // the text afterwards (unchanged on failure)
  } cases[] = {
      {"plain", {}, true, "plain"},
      {"%A%", {{"A", "x"}}, true, "x"},
      {"a%a%b", {{"A", "x"}}, true, "axb"},
      {"%A%%B%", {{"A", "1"}, {"B", "2"}}, true, "12"},
      {"%A%", {{"A", "%B%"}, {"B", "no"}}, true, "%B%"},
      {"%A%", {{"A", ""}}, true, ""},
      {"%Ab1_%", {{"AB1_", "ok"}}, true, "ok"},
      {"%" + name29 + "%", {{name29, "ok"}}, true, "ok"},
      {"%" + name29 + "N%", {{name29 + "N", "ok"}}, false, "%" + name29 + "N%"},
      {"%A%", {{"A", value300}}, true, std::string(252, 'v')},
      {"xx%A%", {{"A", value300}}, true, "xx" + std::string(250, 'v')},
      {"%A%yyy", {{"A", value300}}, true, std::string(252, 'v') + "y"},
      {std::string(260, 't'), {}, true, std::string(253, 't')},
      {"%UNSET%", {}, false, "%UNSET%"},
      {"ok %A% then %UNSET%", {{"A", "x"}}, false, "ok %A% then %UNSET%"},
      {"50%", {}, false, "50%"},
      {"%%", {{"", "empty"}}, false, "%%"},
      {"%a", {{"A", "x"}}, false, "%a"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.env = c.env;
    RunContext ctx(platform);
    // A copy is needed because the expansion rewrites its argument in place.
    std::string text = c.text;
    EXPECT_EQ(expand_environment(ctx, text, kOptionBufferSize), c.ok) << c.text;
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

// Characters other than digits are skipped, and nine digits are at most 999999999, which fits an
// int32_t. The literal with \xb3 is split so that the 34 behind it is not read as part of the hex
// escape.
TEST(PhoneKey, LastNineDigits) {
  struct Case {
    std::string text;
    int32_t key;
  } cases[] = {
      {"31-99-1234567", 991234567}, {"(0031) 99 1234567", 991234567}, {"none", 0},
      {"", 0},                      {"123", 123},                     {"1-2-3", 123},
      {"000000001", 1},             {"9999999999999", 999999999},      {"-Unpublished-", 0},
      {"12\xb3" "34", 1234},
  };
  for (const Case& c : cases) EXPECT_EQ(phone_key(c.text), c.key) << c.text;
}

// The reported number is the argument's index, with the program name at 0, so w=1 behind torvex
// and q fails as 2. What came before stays applied and what follows is not looked at: the query
// mode remains on because the final -q is not reached.
TEST(ApplyCommandLine, StopsAtTheFirstFailingArgument) {
  struct Case {
    std::vector<std::string> args;
    std::optional<OptionFailure> result;
    bool query;
  } cases[] = {
      {{"torvex"}, std::nullopt, false},
      {{"torvex", "q", "a"}, std::nullopt, true},
      {{"torvex", "q", "w=1", "-q"}, OptionFailure{OptionResult::invalid, 2}, true},
      {{"torvex", "a", "b", "q", "%NOPE%", "-q"}, OptionFailure{OptionResult::expansion_failed, 4}, true},
      {{"torvex", "?"}, OptionFailure{OptionResult::invalid, 1}, false},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    RunContext ctx(platform);
    EXPECT_EQ(apply_command_line(ctx, c.args), c.result) << describe(c.args);
    EXPECT_EQ(ctx.settings.query_mode, c.query) << describe(c.args);
  }
}

}  // namespace
}  // namespace torvex::testing
