// Whole runs that write lists: names found on disk, a list written, a second
// run in the same week.
#include <gtest/gtest.h>

#include "support/list_check.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// Runs the program in a temporary directory on a fake platform and checks the exit status, the
// console text and the files left behind. The two runs of the first test share one directory, so
// the second meets the list of the first; the other test ends without a list.
TEST(ListRun, SecondRunInTheSameWeekKeepsTheFirstListAsBackup) {
  TempDir dir;
  dir.write("SEG28.120", ";A old\r\n");
  dir.write("seg28.127", ";A new\r\n");
  dir.set_mtime("SEG28.120", epoch_seconds(2007, 5, 2));
  dir.set_mtime("seg28.127", epoch_seconds(2007, 5, 9));
  dir.write("P28-LIST.H", "Region 28\r\n");
  const std::vector<std::string> args = {"i=SEG*", "-n", "-t"};

  FakePlatform first;
  ASSERT_EQ(run_in(dir, first, args), 0) << first.console;
  EXPECT_NE(first.console.find("Pass1, scanning segment: seg28.127 "), std::string::npos) << first.console;
  EXPECT_NE(first.console.find("Reading header file P28-LIST.H\n"), std::string::npos);
  EXPECT_NE(first.console.find("Writing output to P28-LIST.278\n"), std::string::npos);
  EXPECT_NE(first.console.find("0 Points read from 1 segments.\n"), std::string::npos);
  std::string first_list = dir.read("P28-LIST.278");
  EXPECT_EQ(first_list.rfind(";A Pointlist for Friday 5-Oct-2007 -- Day number 278 : ", 0), 0u);
  EXPECT_NE(first_list.find("\r\n;S Region 28\r\n"), std::string::npos);
  EXPECT_TRUE(is_valid_list(first_list));
  EXPECT_FALSE(dir.exists("P28-LIST.BAK"));

  FakePlatform second;
  // Thursday 4 October still gives the extension 278, the day number of Friday 5 October, so this
  // run finds its list name already taken.
  second.set_time(2007, 10, 4);
  ASSERT_EQ(run_in(dir, second, args), 0) << second.console;
  EXPECT_NE(second.console.find("P28-LIST.278 renamed P28-LIST.BAK\n"), std::string::npos) << second.console;
  EXPECT_EQ(dir.read("P28-LIST.BAK"), first_list);
  EXPECT_TRUE(is_valid_list(dir.read("P28-LIST.278")));
}

// The only name that fits SEG28 has the extension .BAK, which is not accepted as input, so the run
// ends with 18 and writes no list.
TEST(ListRun, SegmentWithExcludedExtensionIsNotFound) {
  TempDir dir;
  dir.write("SEG28.BAK", ";A old\r\n");
  FakePlatform platform;
  EXPECT_EQ(run_in(dir, platform, {"i=SEG28", "-n", "-h", "-t"}), 18);
  EXPECT_NE(platform.console.find("Can't find pointlist input segment: SEG28.BAK\n"), std::string::npos)
      << platform.console;
  EXPECT_FALSE(dir.exists("P28-LIST.278"));
}

}  // namespace
}  // namespace torvex::testing
