#include "validate/phone_speed.h"

#include <gtest/gtest.h>

#include "list/phone_list.h"
#include "platform/text_file.h"
#include "base/fatal.h"
#include "validate/line_cases.h"

namespace torvex::testing {
namespace {

using PhoneSpeedTest = ValidateFixture;

// A point line with the given phone field; the phone field begins in column 24.
std::string with_phone(const std::string& phone, const std::string& number = "1") {
  return "," + number + ",Sys,Town,Sysop_Name," + phone + ",9600";
}
// A point line with the given speed; the speed field begins in column 38 with either phone.
std::string with_speed(const std::string& speed, bool published) {
  // Both phones have 13 characters, so the phone fills columns 24 to 36, the comma is at 37 and
  // the speed starts at 38.
  return std::string(",1,Sys,Town,Sysop_Name,") + (published ? "31-20-1234567" : "-Unpublished-") + "," + speed;
}

// The digits of this phone are 31201234567; the last nine, 201234567, form the key that the boss
// and exclude cases rely on.
const std::string kBossLine = "Boss,2:280/1,BossSys,Town,Boss_Name,31-20-1234567,9600";

// Blanks are already underscores when the phone is checked, so message and echo show them that
// way. The caret points at the first bad character: in "555-ABCE" the E is the eighth, so 24 + 7 =
// 31. With unpublish_all the number is replaced without a check of its form; even "not a number"
// raises no report.
TEST_F(PhoneSpeedTest, PhoneForm) {
  run_cases({
      {"well-formed numbers stay", no_setup,
       {{with_phone("31-20-1234567"), with_phone("31-20-1234567")},
        {with_phone("*123#"), with_phone("*123#")},
        {with_phone("555-ABCD"), with_phone("555-ABCD")},
        {with_phone("555-abcd"), with_phone("555-abcd")}},
       ""},
      {"the unpublished mark in any case", no_setup,
       {{with_phone("-UNPUBLISHED-"), with_phone("-Unpublished-")},
        {with_phone("-unpublished-"), with_phone("-Unpublished-")}},
       ""},
      {"blanks in a number", no_setup, {{with_phone("31 20 1234567"), with_phone("-Unpublished-")}},
       report(1, "Error in phone nr; forced Unpublished: 31_20_1234567", with_phone("31_20_1234567"), 26)},
      {"a plus sign", no_setup, {{with_phone("+31-20-1234567"), with_phone("-Unpublished-")}},
       report(1, "Error in phone nr; forced Unpublished: +31-20-1234567", with_phone("+31-20-1234567"), 24)},
      {"a letter past D", no_setup, {{with_phone("555-ABCE"), with_phone("-Unpublished-")}},
       report(1, "Error in phone nr; forced Unpublished: 555-ABCE", with_phone("555-ABCE"), 31)},
      {"an empty phone field", no_setup, {{with_phone(""), with_phone("-Unpublished-")}},
       report(1, "Error in phone nr; forced Unpublished: ", with_phone(""), 24)},
      {"a faulty Boss number is unpublished too", no_setup,
       {{"Boss,2:280/1,Sys,Town,Boss_Name,(0)20,9600", "Boss,2:280/1,Sys,Town,Boss_Name,-Unpublished-,9600"}},
       report(1, "Error in phone nr; forced Unpublished: (0)20", "Boss,2:280/1,Sys,Town,Boss_Name,(0)20,9600", 33)},
      {"unpublish all hides every number silently", [](Settings& s) { s.unpublish_all = true; },
       {{kBossLine, "Boss,2:280/1,BossSys,Town,Boss_Name,-Unpublished-,9600"},
        {with_phone("31-20-7654321"), with_phone("-Unpublished-")},
        {with_phone("not a number"), with_phone("-Unpublished-")}},
       ""},
  });
}

// Numbers match by the value of their last nine digits: 020-1234567 and 0031-20-1234567 both give
// 201234567. A short Boss line sets the key although its phone is missing from the output, and an
// unpublished boss clears it, so that points are not compared with an earlier boss. A phone
// without digits has no key, which is not the same as the key 0 that 0-0-0 yields; otherwise "*#"
// would match an exclude entry of 0.
TEST_F(PhoneSpeedTest, NumbersThatAreHidden) {
  const auto boss_rule = [](Settings& s) { s.boss_phone_rule = 1; };
  run_cases({
      {"same as boss, by the last nine digits", boss_rule,
       {{kBossLine, kBossLine}, {with_phone("020-1234567"), with_phone("-Unpublished-")}},
       report(2, "Phonenr same as boss; forced to Unpublished: 201234567", with_phone("020-1234567"), 24)},
      {"same as boss, silently", [](Settings& s) { s.boss_phone_rule = -1; },
       {{kBossLine, kBossLine}, {with_phone("31-20-1234567"), with_phone("-Unpublished-")}}, ""},
      {"without the boss rule the same number stays", no_setup,
       {{kBossLine, kBossLine}, {with_phone("31-20-1234567"), with_phone("31-20-1234567")}}, ""},
      {"another number stays", boss_rule,
       {{kBossLine, kBossLine}, {with_phone("31-20-1234568"), with_phone("31-20-1234568")}}, ""},
      {"a short Boss line sets the key too", boss_rule,
       {{"Boss,2:280/1,,,,31-20-1234567", "Boss,2:280/1"},
        {with_phone("31-20-1234567"), with_phone("-Unpublished-")}},
       report(2, "Phonenr same as boss; forced to Unpublished: 201234567", with_phone("31-20-1234567"), 24)},
      {"an unpublished boss replaces the previous key by none", boss_rule,
       {{kBossLine, kBossLine},
        {"Boss,2:280/2,Sys,Town,Boss_Name,-Unpublished-,9600", "Boss,2:280/2,Sys,Town,Boss_Name,-Unpublished-,9600"},
        {with_phone("31-20-1234567"), with_phone("31-20-1234567")}},
       ""},
      {"numbers without digits have no key", boss_rule,
       {{"Boss,2:280/1,Sys,Town,Boss_Name,*#,9600", "Boss,2:280/1,Sys,Town,Boss_Name,*#,9600"},
        {with_phone("*#"), with_phone("*#")}},
       ""},
      {"excluded numbers", [](Settings& s) { s.phone_exclude_list = {991234567, 201234567}; },
       {{with_phone("0031-20-1234567"), with_phone("-Unpublished-")},
        {with_phone("31-20-1234568"), with_phone("31-20-1234568")}},
       report(1, "Phonenr excluded; forced to Unpublished: 201234567", with_phone("0031-20-1234567"), 24)},
      {"an excluded Boss number is not looked up", [](Settings& s) { s.phone_exclude_list = {201234567}; },
       {{kBossLine, kBossLine}}, ""},
      {"the key 0 matches digits only", [](Settings& s) { s.phone_exclude_list = {0}; },
       {{with_phone("*#"), with_phone("*#")}, {with_phone("0-0-0"), with_phone("-Unpublished-")}},
       report(2, "Phonenr excluded; forced to Unpublished: 000", with_phone("0-0-0"), 24)},
      {"without an exclude list nothing is excluded", no_setup, {{with_phone("0-0-0"), with_phone("0-0-0")}}, ""},
      {"the boss rule comes before the exclude list",
       [](Settings& s) {
         // Both rules match the same number here; the single report shows that the exclude list
         // adds nothing once the boss rule has hidden the phone.
         s.boss_phone_rule = 1;
         s.phone_exclude_list = {201234567};
       },
       {{kBossLine, kBossLine}, {with_phone("31-20-1234567"), with_phone("-Unpublished-")}},
       report(2, "Phonenr same as boss; forced to Unpublished: 201234567", with_phone("31-20-1234567"), 24)},
  });
}

// Without a list, digits or an empty speed pass and a fault becomes 2400. With a list just its
// entries pass, compared as text, and the replacement depends on the phone: the first entry for an
// unpublished point, the second for a published one, or the first when there is no second. Without
// a list the caret marks the bad character, as in "9600b" at 38 + 4 = 42; with one it marks the
// start of the field.
TEST_F(PhoneSpeedTest, Speed) {
  const auto two_speeds = [](Settings& s) {
    s.speed_list[0] = "300";
    s.speed_list[1] = "2400";
  };
  run_cases({
      {"without a list digits are legal", no_setup,
       {{with_speed("9600", true), with_speed("9600", true)}, {with_speed("", false), with_speed("", false)}}, ""},
      {"without a list a fault gives 2400", no_setup,
       {{with_speed("9600b", true), with_speed("2400", true)}, {with_speed("V34", false), with_speed("2400", false)}},
       report(1, "Error in speed field; forced to 2400", with_speed("9600b", true), 42) +
           report(2, "Error in speed field; forced to 2400", with_speed("V34", false), 38)},
      {"with a list the first speed serves unpublished points, the second published ones", two_speeds,
       {{with_speed("9600", false), with_speed("300", false)},
        {with_speed("9600", true), with_speed("2400", true)},
        {with_speed("2400", false), with_speed("2400", false)},
        {with_speed("300", true), with_speed("300", true)}},
       report(1, "Error in speed field; forced to 300", with_speed("9600", false), 38) +
           report(2, "Error in speed field; forced to 2400", with_speed("9600", true), 38)},
      {"with a list an empty speed is illegal", two_speeds, {{with_speed("", false), with_speed("300", false)}},
       report(1, "Error in speed field; forced to 300", with_speed("", false), 38)},
      {"entries compare with their case", [](Settings& s) { s.speed_list = {"V34", "V32"}; },
       {{with_speed("v34", true), with_speed("V32", true)}},
       report(1, "Error in speed field; forced to V32", with_speed("v34", true), 38)},
      {"a single speed serves every point", [](Settings& s) { s.speed_list[0] = "300"; },
       {{with_speed("9600", true), with_speed("300", true)}},
       report(1, "Error in speed field; forced to 300", with_speed("9600", true), 38)},
      {"the list ends at its first empty slot",
       [](Settings& s) {
         // Slot 1 stays empty, which hides slot 2: 2400 is refused and, for lack of a second
         // speed, the published point gets 300.
         s.speed_list[0] = "300";
         s.speed_list[2] = "2400";
       },
       {{with_speed("2400", true), with_speed("300", true)}},
       report(1, "Error in speed field; forced to 300", with_speed("2400", true), 38)},
  });
}

// The phone list file: which lines are listed in it, and when it is created.
struct PhoneFileTest : ::testing::Test {
  FakePlatform platform;
  TempDir dir;
  // Declared after the platform it is built from. Members are destroyed in reverse order, so the
  // context and a phone file it still holds go before the directory and the platform.
  RunContext ctx{platform};

  void SetUp() override { ctx.list.phone_file_name = dir.file("POINTS.FON"); }
  // Validates the lines and writes the entries they hand back, as pass 2 does.
  void validate(std::vector<std::string> lines) {
    long number = 0;
    for (std::string& line : lines) validate_and_list(line, ++number);
  }
  void validate_and_list(std::string& line, long number) {
    validate_point_line(ctx, ctx.validate, line, number, 2, 280, 1);
    if (ctx.validate.phone_entry.listed) write_phone_entry(ctx, ctx.list, ctx.validate.phone_entry);
  }
  // The file's bytes once it is closed; empty when it was never opened.
  // The phone list as the run publishes it with the list.
  std::string phone_file() {
    if (ctx.list.phone_file) publish_list(ctx, ctx.list);
    return dir.read("POINTS.FON");
  }
};

TEST_F(PhoneFileTest, PublishedPointsAreListedAsTheyCameIn) {
  // Entries carry the fields as they were before repair: the empty system name does not become '_'
  // and 9600b stays, while blanks are already underscores. The Boss line, the unpublished point
  // and the point whose "+31" is refused are left out.
  validate({kBossLine, ",1,,Town,Sysop  Name,31-20-123456,9600b,CM", ",2,Sys,Town,Sysop_Name,-Unpublished-,300",
            ",3,Sys,Town,Sysop_Name,+31,300", ",4,Sys,Town,Sysop_Name,555-1234,300"});
  EXPECT_EQ(phone_file(),
            "2:280/1.1,,Town,Sysop__Name,31-20-123456,9600b,CM\r\n"
            "2:280/1.4,Sys,Town,Sysop_Name,555-1234,300\r\n");
}

TEST_F(PhoneFileTest, CreatedOnlyWhenNeeded) {
  dir.write("POINTS.FON", "old\r\n");
  validate({kBossLine, ",1,Sys,Town,Sysop_Name,-Unpublished-,300"});
  EXPECT_FALSE(ctx.list.phone_file);
  EXPECT_EQ(dir.read("POINTS.FON"), "old\r\n");

  // The first published point opens the file for writing, so the old content goes now and not
  // earlier.
  validate({",2,Sys,Town,Sysop_Name,555-1234,300"});
  EXPECT_EQ(phone_file(), "2:280/1.2,Sys,Town,Sysop_Name,555-1234,300\r\n");
}

TEST_F(PhoneFileTest, NeverWrittenInModeMinusOne) {
  ctx.settings.phone_file_mode = -1;
  validate({",1,Sys,Town,Sysop_Name,555-1234,300"});
  EXPECT_FALSE(ctx.list.phone_file);
  EXPECT_FALSE(dir.exists("POINTS.FON"));
}

TEST_F(PhoneFileTest, AFileOpenedWithTheListIsWrittenOn) {
  ctx.settings.phone_file_mode = 1;
  open_phone_list(ctx, ctx.list);
  ASSERT_TRUE(ctx.list.phone_file);
  ctx.list.phone_file->write("first\n");
  validate({",1,Sys,Town,Sysop_Name,555-1234,300"});
  EXPECT_EQ(phone_file(), "first\r\n2:280/1.1,Sys,Town,Sysop_Name,555-1234,300\r\n");
}

TEST_F(PhoneFileTest, FileThatCannotBeCreatedEndsTheRun) {
  // The directory "missing" does not exist, so the file cannot be created. The fatal end arrives
  // as a FatalExit exception carrying the exit code, which lets the test go on and compare the
  // console.
  ctx.list.phone_file_name = dir.file("missing/POINTS.FON");
  std::string line = ",1,Sys,Town,Sysop_Name,555-1234,300";
  try {
    validate_and_list(line, 7);
    FAIL() << "no fatal end";
  } catch (const FatalExit& exit) {
    EXPECT_EQ(exit.code, 10);
  }
  EXPECT_EQ(platform.console, "Can't open output file: " + ctx.list.phone_file_name + "\nTorvex aborted.\n");
}

}  // namespace
}  // namespace torvex::testing
