/*
 * Checks how a flag control file fills the flag lists and rule tables in the settings. A case
 * gives the tables before the read, the file's text and the tables expected afterwards; run_case
 * loads the first, writes the file, reads it and compares all six tables. Comparing the untouched
 * tables too shows that a line changes nothing beyond its own table. Separate tests cover the file
 * name's letter case and the fatal exit for a missing file.
 */
#include "config/flag_control_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal.h"
#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/list_bytes.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

// The members have default values, so a case names just the tables it fills and the others start,
// or are expected, empty.
struct Tables {
  std::string flags{};
  std::string iflags{};
  std::string eflags{};
  std::string user{};
  std::vector<std::string> redundant{};
  std::vector<std::string> convert{};
};

struct Case {
  const char* what;
  std::string text;  // the file's lines, each ended by CR LF here
  Tables before;
  Tables after;
};


// Uses a new directory, platform and context per case, so a table filled by one case cannot reach
// the next. A failed check prints the case's description and the remaining checks still run.
void run_case(const Case& c) {
  TempDir dir;
  FakePlatform platform;
  RunContext ctx{platform};
  Settings& s = ctx.settings;
  s.flags_list = c.before.flags;
  s.iflags_list = c.before.iflags;
  s.eflags_list = c.before.eflags;
  s.user_list = c.before.user;
  s.redundant_rules = c.before.redundant;
  s.convert_rules = c.before.convert;
  dir.write("FLAGS.CTL", to_crlf(c.text));

  // The return value is 0 even when words or rules were dropped; such losses show up in the tables
  // alone.
  EXPECT_EQ(read_flag_control_file(ctx, dir.file("FLAGS.CTL")), 0) << c.what;
  EXPECT_EQ(s.flags_list, c.after.flags) << c.what;
  EXPECT_EQ(s.iflags_list, c.after.iflags) << c.what;
  EXPECT_EQ(s.eflags_list, c.after.eflags) << c.what;
  EXPECT_EQ(s.user_list, c.after.user) << c.what;
  EXPECT_EQ(s.redundant_rules, c.after.redundant) << c.what;
  EXPECT_EQ(s.convert_rules, c.after.convert) << c.what;
  EXPECT_EQ(platform.console, "Reading flag control file " + dir.file("FLAGS.CTL") + "\n") << c.what;
}

TEST(FlagControlFileTest, LineForms) {
  const Tables full{.flags = "CM", .iflags = "IBN", .eflags = "IMI", .user = "ENC", .redundant = {"A,B"},
                    .convert = {"C,D"}};
  // Reading a file resets the USER list, even when the file is empty, whereas the other five
  // tables keep their earlier entries and grow.
  Tables full_without_user = full;
  full_without_user.user.clear();

  // A word is added with a comma unless the list is still empty. That is why two blanks after the
  // keyword give XA,,CM on a filled list but plain CM on an empty one. The text after the
  // end-of-file mark is a separate literal, since the F of FLAGS would otherwise be read as part
  // of the hex escape.
  const Case cases[] = {
      {"an empty file empties only the USER list", "", full, full_without_user},
      {"comments", ";FLAGS XA\n;USER NC\n", full, full_without_user},
      {"words are appended comma-separated", "FLAGS CM XA V34\n", {}, {.flags = "CM,XA,V34"}},
      {"two blanks give an empty word", "FLAGS CM XA  V34\n", {}, {.flags = "CM,XA,,V34"}},
      {"two blanks after the keyword on an empty list", "FLAGS  CM\n", {}, {.flags = "CM"}},
      {"two blanks after the keyword on a list", "FLAGS  CM\n", {.flags = "XA"}, {.flags = "XA,,CM"}},
      {"a tab counts as two blanks", "FLAGS\tCM\n", {.flags = "XA"}, {.flags = "XA,,CM"}},
      {"one trailing blank adds nothing", "FLAGS CM \n", {}, {.flags = "CM"}},
      {"a word with a colon is dropped", "IFLAGS IBN:24555 ITN\n", {}, {.iflags = "ITN"}},
      {"a word with lower case is dropped", "FLAGS Cm\nEFLAGS IMI iTX\n", {}, {.eflags = "IMI"}},
      {"lines add up", "FLAGS CM\nFLAGS XA\n", {.flags = "V34"}, {.flags = "V34,CM,XA"}},
      {"the USER list holds only what the file gives", "USER ENC\nUSER\nUSER NC\n", {.user = "XX"},
       {.user = "ENC,NC"}},
      {"keywords ignore letter case",
       "flags CM\nIflags IBN\neFlags IMI\nuser ENC\nredundant A B\nConvert C D\n", {}, full},
      {"lines that are no keyword line", " FLAGS CM\nFLAG CM\nFLAGSCM\nFLAGS\nREDUNDANT\nXFLAGS CM\n", {}, {}},
      {"rules turn blanks into commas", "REDUNDANT XB XA XC\nCONVERT V32T V32B\n", {},
       {.redundant = {"XB,XA,XC"}, .convert = {"V32T,V32B"}}},
      {"two blanks in a rule", "CONVERT A  B\n", {}, {.convert = {"A,,B"}}},
      {"one blank and nothing stores an empty rule", "REDUNDANT \n", {}, {.redundant = {""}}},
      {"rules add to the earlier ones", "CONVERT E F\n", full, {.flags = "CM", .iflags = "IBN", .eflags = "IMI",
                                                                .redundant = {"A,B"}, .convert = {"C,D", "E,F"}}},
      {"a rule keeps 36 characters", "REDUNDANT " + std::string(40, 'R') + "\n", {},
       {.redundant = {std::string(36, 'R')}}},
      {"the end-of-file mark ends the file", "FLAGS CM\n\x1A" "FLAGS XA\n", {}, {.flags = "CM"}},
  };
  for (const Case& c : cases) run_case(c);
}

// The lists are prefilled to just below their limits. 1020 characters plus a comma and two more
// make 1023, which fits, while a word of three would make 1024 and is dropped whole. The shorter
// lists behave alike at 253 and 254. A dropped word does not end the line: EFLAGS ABC AB still
// adds AB.
TEST(FlagControlFileTest, Limits) {
  const std::string list_1020(1020, 'F');
  const std::string list_250(250, 'I');
  // With 49 rules present, S T takes the fiftieth place and U V is dropped.
  const std::vector<std::string> rules_49(49, "R");
  std::vector<std::string> rules_50 = rules_49;
  rules_50.push_back("S,T");
  std::string long_line = "FLAGS";
  for (int i = 0; i < 15; ++i) long_line += " ABCD";  // 80 characters
  std::string cut_words;
  for (int i = 0; i < 14; ++i) cut_words += "ABCD,";
  // FLAGS and 14 words of a blank and four letters take 75 characters, so the cut at 77 leaves a
  // blank and the A.
  cut_words += "A";  // the line is cut after 77 characters

  const Case cases[] = {
      {"a full FLAGS list takes no word of 3", "FLAGS ABC\n", {.flags = list_1020}, {.flags = list_1020}},
      {"a full FLAGS list takes a word of 2", "FLAGS AB\n", {.flags = list_1020}, {.flags = list_1020 + ",AB"}},
      {"a full IFLAGS list takes no word of 3", "IFLAGS ABC\n", {.iflags = list_250}, {.iflags = list_250}},
      {"a full IFLAGS list takes a word of 2", "IFLAGS AB\n", {.iflags = list_250}, {.iflags = list_250 + ",AB"}},
      {"a later shorter word still fits", "EFLAGS ABC AB\n", {.eflags = list_250}, {.eflags = list_250 + ",AB"}},
      {"at most 50 rules", "REDUNDANT S T\nREDUNDANT U V\n", {.redundant = rules_49}, {.redundant = rules_50}},
      {"a long line is cut in its last word", long_line + "\n", {}, {.flags = cut_words}},
      {"a word of 37 characters is taken", "FLAGS " + std::string(37, 'W') + "\n", {},
       {.flags = std::string(37, 'W')}},
      {"a word of 38 characters is dropped", "FLAGS " + std::string(38, 'W') + " CM\n", {}, {.flags = "CM"}},
  };
  for (const Case& c : cases) run_case(c);
}

// The file is written in lower case and asked for in upper case, so this also covers systems whose
// file names are case-sensitive.
TEST(FlagControlFileTest, NameIsFoundIgnoringLetterCase) {
  TempDir dir;
  FakePlatform platform;
  RunContext ctx{platform};
  dir.write("flags.ctl", "FLAGS CM\r\n");
  read_flag_control_file(ctx, dir.file("FLAGS.CTL"));
  EXPECT_EQ(ctx.settings.flags_list, "CM");
}

TEST(FlagControlFileTest, MissingFileEndsTheRunWithProblem22) {
  TempDir dir;
  FakePlatform platform;
  RunContext ctx{platform};
  ctx.settings.user_list = "ENC";
  const std::string name = dir.file("NOFLAGS.CTL");
  try {
    read_flag_control_file(ctx, name);
    // Reached when the call returns without throwing, which would otherwise let the test go on to
    // the console check.
    FAIL() << "no FatalExit";
  } catch (const FatalExit& fatal) {
    EXPECT_EQ(fatal.code, 22);
  }
  // Checked after the catch, because the messages are printed before the exception leaves the
  // call. No reading message appears, since the file was not opened.
  EXPECT_EQ(platform.console, "Error opening file: " + name + "\nTorvex aborted.\n");
}

}  // namespace
}  // namespace torvex::testing
