// Whole runs a week apart with reports asked for: the points added, removed
// and changed since last week's list, per segment and for the region, and
// no comparison in a first week or with an old list that fails its check.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/list_bytes.h"
#include "support/stored_message.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

std::string point(int number, const char* sysop, const char* speed = "9600") {
  return "," + std::to_string(number) + ",P" + std::to_string(number) + ",Town," + sysop + ",-Unpublished-," + speed +
         ",XA\n";
}

// Last week: two bosses in SEGA, two in SEGB (2:280/9 is given up this
// week), one in SEGC.
const std::string kLastA = "Boss,2:280/1\n" + point(1, "Joe_Doe") + point(2, "Ann_Roe") + point(3, "Kim_Loe") +
                           "Boss,2:280/2\n" + point(1, "Bob_Poe");
const std::string kLastB = "Boss,2:280/4\n" + point(1, "Al_Day") + point(2, "Eve_Day") + "Boss,2:280/3\n" +
                           point(1, "Tim_Lee") + point(2, "Sue_Lee") + "Boss,2:280/9\n" + point(1, "Max_Gone") +
                           point(2, "Liz_Gone");
const std::string kLastC = "Boss,2:280/5\n" + point(1, "Ida_Same");

// This week: in SEGA point 2 changed its speed, 4 is new and 3 moved to
// 2:280/2; in SEGB 2:280/4 lost all his points (their lines fail) and
// 2:280/3 gave up point 2; SEGC is as it was.
const std::string kThisA = "Boss,2:280/1\n" + point(1, "Joe_Doe") + point(2, "Ann_Roe", "33600") +
                           point(4, "New_Man") + "Boss,280/2\n" + point(1, "Bob_Poe") + point(3, "Kim_Loe");
const std::string kThisB = "Boss,2:280/4\n,1x,Bad\n,2,Two,Town,Joe,-Unpublished-,9600\nBoss,2:280/3\n" +
                           point(1, "Tim_Lee");

const std::vector<std::string> kOptions = {"-n", "-h", "-t", "-d", "y=Test_List", "p=P28-LIST",
                                           "i=SEGA.LST", "i=SEGB.LST", "i=SEGC.LST"};

struct WeekRun : ::testing::Test {
  TempDir dir;
  FakePlatform platform;

  void SetUp() override {
    std::filesystem::create_directory(dir.path() / "rep");
    std::filesystem::create_directory(dir.path() / "net");
  }
  // Last week's run, without reports, leaves P28-LIST.271.
  void run_last_week(const std::vector<std::string>& options = kOptions) {
    dir.write("SEGA.LST", to_crlf(kLastA));
    dir.write("SEGB.LST", to_crlf(kLastB));
    dir.write("SEGC.LST", to_crlf(kLastC));
    FakePlatform last_week;
    last_week.set_time(2007, 9, 25);
    ASSERT_EQ(run_in(dir, last_week, options), 0) << last_week.console;
    ASSERT_TRUE(dir.exists("P28-LIST.271"));
  }
  int run_this_week(const std::vector<std::string>& options = kOptions) {
    dir.write("SEGA.LST", to_crlf(kThisA));
    dir.write("SEGB.LST", to_crlf(kThisB));
    platform.env["TORVEX_REPORTS"] = "rep";
    platform.env["TORVEX_NETMAIL"] = "net,2:280/100";
    return run_in(dir, platform, options);
  }
};

// The lines of a text report from the one beginning with first up to the
// next empty line.
std::string section(const std::string& report, const std::string& first) {
  size_t start = report.find("\r\n" + first);
  if (start == std::string::npos) return "";
  size_t end = report.find("\r\n\r\n", start + 2);
  return report.substr(start + 2, end == std::string::npos ? std::string::npos : end + 2 - start - 2);
}

TEST_F(WeekRun, AddedRemovedChangedAndMovedPoints) {
  run_last_week();
  ASSERT_EQ(run_this_week(), 0) << platform.console;

  EXPECT_EQ(section(dir.read("rep/SEGA.RPT"), "Changes since"),
            to_crlf("Changes since P28-LIST.271: 2 points added, 1 removed, 1 changed\n"
                    "2:280/1: added 4; removed 3; changed 2\n"
                    "2:280/2: added 3\n"));
  // A boss held but left out loses all his points.
  EXPECT_EQ(section(dir.read("rep/SEGB.RPT"), "Changes since"),
            to_crlf("Changes since P28-LIST.271: 0 points added, 3 removed, 0 changed\n"
                    "2:280/3: removed 2\n"
                    "2:280/4: removed 1, 2\n"));
  EXPECT_EQ(section(dir.read("rep/SEGC.RPT"), "Changes since"), to_crlf("Changes since P28-LIST.271: no changes\n"));

  EXPECT_EQ(dir.read("rep/P28-LIST.RPT"),
            to_crlf("TORVEX 1.07 beta 2007.08.02, report on the pointlist of the region\n"
                    "\n"
                    "Pointlist        : Test List, day number 278\n"
                    "File             : P28-LIST.278\n"
                    "Run              : 2-Oct-2007 12:00\n"
                    "\n"
                    "Since P28-LIST.271: 2 points added, 6 removed, 1 changed\n"
                    "Segments         : 3\n"
                    "Points written   : 7\n"
                    "Problems         : 3\n"
                    "Bosses left out  : 1\n"
                    "\n"
                    " Written Problems Left out    Added  Removed  Changed  Segment\n"
                    "       5        0        0        2        1        1  SEGA.LST\n"
                    "       1        3        1        0        3        0  SEGB.LST\n"
                    "       1        0        0        0        0        0  SEGC.LST\n"
                    "\n"
                    "Points of bosses no segment holds any more:\n"
                    "2:280/9: removed 1, 2\n"));

  // The netmail report carries the same section.
  std::optional<StoredMessage> message = read_stored_message(dir.read("net/2.msg"));
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->subject, "Pointlist segment SEGA.LST: no problems");
  std::vector<std::string> expected = {"Changes since P28-LIST.271: 2 points added, 1 removed, 1 changed",
                                       "2:280/1: added 4; removed 3; changed 2", "2:280/2: added 3"};
  auto at = std::search(message->lines.begin(), message->lines.end(), expected.begin(), expected.end());
  EXPECT_NE(at, message->lines.end());
}

// The comparison changes none of the outputs a run writes without reports.
TEST_F(WeekRun, OutputsUnchangedByTheComparison) {
  std::vector<std::string> options = kOptions;
  options.insert(options.end(), {"d=P28-DIFF", "l", "+f"});
  options.erase(std::find(options.begin(), options.end(), "-d"));
  run_last_week(options);
  TempDir plain;
  for (const char* name : {"P28-LIST.271", "SEGC.LST"}) plain.write(name, dir.read(name));
  plain.write("SEGA.LST", to_crlf(kThisA));
  plain.write("SEGB.LST", to_crlf(kThisB));
  FakePlatform plain_platform;
  ASSERT_EQ(run_in(plain, plain_platform, options), 0) << plain_platform.console;
  std::filesystem::remove(dir.path() / "TORVEX.LOG");

  ASSERT_EQ(run_this_week(options), 0) << platform.console;
  EXPECT_NE(dir.read("rep/SEGA.RPT").find("Changes since P28-LIST.271:"), std::string::npos);
  EXPECT_EQ(platform.console, plain_platform.console);
  for (const char* name : {"P28-LIST.278", "TORVEX.LOG", "P28-LIST.FON", "P28-DIFF.278"}) {
    EXPECT_EQ(dir.read(name), plain.read(name)) << name;
  }
}

// The same points in another order of segments, bosses and points are no change.
TEST_F(WeekRun, OtherOrderIsNoChange) {
  run_last_week();
  dir.write("SEGA.LST", to_crlf("Boss,2:280/2\n" + point(1, "Bob_Poe") + "Boss,2:280/1\n" + point(3, "Kim_Loe") +
                                point(1, "Joe_Doe") + point(2, "Ann_Roe")));
  dir.write("SEGB.LST", to_crlf(kLastB));
  platform.env["TORVEX_REPORTS"] = "rep";
  ASSERT_EQ(run_in(dir, platform, {"-n", "-h", "-t", "-d", "y=Test_List", "p=P28-LIST", "i=SEGC.LST", "i=SEGB.LST",
                                   "i=SEGA.LST"}),
            0)
      << platform.console;
  for (const char* report : {"rep/SEGA.RPT", "rep/SEGB.RPT", "rep/SEGC.RPT"}) {
    EXPECT_EQ(section(dir.read(report), "Changes since"), to_crlf("Changes since P28-LIST.271: no changes\n"))
        << report;
  }
  EXPECT_NE(dir.read("rep/P28-LIST.RPT").find("Since P28-LIST.271: 0 points added, 0 removed, 0 changed\r\n"),
            std::string::npos);
}

TEST_F(WeekRun, FirstWeekHasNoChanges) {
  std::filesystem::create_directory(dir.path() / "seg");
  dir.write("SEGC.LST", to_crlf(kLastC));
  dir.write("seg/P28-LIST.LST", to_crlf(kLastC));
  std::vector<std::string> options = kOptions;
  options.push_back("i=seg/P28-LIST.LST");
  ASSERT_EQ(run_this_week(options), 0) << platform.console;

  std::string region = dir.read("rep/P28-LIST.RPT");
  EXPECT_EQ(region.find("Since"), std::string::npos) << region;
  EXPECT_NE(region.find("\r\n Written Problems Left out  Segment\r\n"
                        "       5        0        0  SEGA.LST\r\n"),
            std::string::npos)
      << region;
  EXPECT_EQ(dir.read("rep/SEGA.RPT").find("Changes since"), std::string::npos);
  // The segment named like the list takes the next report name.
  EXPECT_NE(dir.read("rep/P28-LIST.RP1").find("Segment          : seg/P28-LIST.LST,"), std::string::npos);
}

// An old list whose header checksum is wrong is no last week to compare with,
// as no difference file is made from it.
TEST_F(WeekRun, OldListFailingItsCheckIsNotCompared) {
  // With a difference file, which is then not made either, and without one.
  for (bool difference_file : {true, false}) {
    SCOPED_TRACE(difference_file ? "d" : "-d");
    std::vector<std::string> options = kOptions;
    if (difference_file) {
      options.erase(std::find(options.begin(), options.end(), "-d"));
      options.push_back("d=P28-DIFF");
    }
    run_last_week(options);
    std::string old_list = dir.read("P28-LIST.271");
    size_t checksum = old_list.find("\r\n") - 5;
    old_list.replace(checksum, 5, old_list.compare(checksum, 5, "00000") == 0 ? "00001" : "00000");
    dir.write("P28-LIST.271", old_list);

    platform.console.clear();
    ASSERT_EQ(run_this_week(options), 0) << platform.console;
    EXPECT_FALSE(dir.exists("P28-DIFF.278"));
    EXPECT_EQ(platform.console.find("Old list failed its check, no difference file: P28-LIST.271\n") !=
                  std::string::npos,
              difference_file)
        << platform.console;
    EXPECT_EQ(dir.read("rep/SEGA.RPT").find("Changes since"), std::string::npos);
    EXPECT_EQ(dir.read("rep/P28-LIST.RPT").find("Since"), std::string::npos);
  }
}

}  // namespace
}  // namespace torvex::testing
