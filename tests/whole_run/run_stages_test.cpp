// Which stages a whole run goes through under the settings that switch them off.
#include <gtest/gtest.h>

#include "diff/diff_oracle.h"
#include "support/list_check.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const char kSegment[] = "Boss,2:280/1\r\n,1,Point_One,Town,Joe_Bloggs,-Unpublished-,9600\r\n";
const char kNodelist[] = "Host,280,Net,Town,Coordinator,-Unpublished-,9600\r\n,1,Boss,Town,Jan_Boss,-Unpublished-,9600\r\n";
const char kMagic[] = "PNTLIST old/PNTLIST.271\r\n";

// No i= segment is given and both lists are made by hand, so the difference file can only come
// from comparing the two files in the directory. For a run on Tuesday 2 October the new list is
// that of the Friday after it, day 278; day 271 is the week before.
TEST(RunStages, DiffOnlyModeComparesTwoListsAndTouchesNothingElse) {
  TempDir dir;
  FakePlatform platform;  // Tuesday 2 October 2007
  const std::string old_list = make_list_bytes(";A Pointlist for Friday 28-Sep-2007 -- Day number 271 : ", {";S", ",1,Old"});
  const std::string new_list = make_list_bytes(";A Pointlist for Friday 5-Oct-2007 -- Day number 278 : ", {";S", ",1,New"});
  dir.write("P28-LIST.271", old_list);
  dir.write("P28-LIST.278", new_list);
  dir.write("MAGIC.CFG", kMagic);

  ASSERT_EQ(run_in(dir, platform, {"+d", "m=MAGIC.CFG PNTLIST $P$"}), 0) << platform.console;

  EXPECT_NE(platform.console.find("Diff debug mode. Only generation of diff file.\n"), std::string::npos);
  EXPECT_EQ(platform.console.find("Pass1"), std::string::npos);
  EXPECT_EQ(platform.console.find("Sorting bosses"), std::string::npos);
  EXPECT_EQ(dir.read("P28-LIST.278"), new_list);
  EXPECT_FALSE(dir.exists("P28-LIST.BAK"));
  // The first line is the old list's header: its text up to and including the blank after the
  // colon takes 56 characters, and the 5 after that are the checksum. Then D1 and A1 exchange the
  // header lines, C1 keeps ;S, and the last D1 and A1 put ,1,New in place of ,1,Old.
  EXPECT_EQ(dir.read("P28-DIFF.278"),
            ";A Pointlist for Friday 28-Sep-2007 -- Day number 271 : " + old_list.substr(56, 5) +
                "\r\nD1\r\nA1\r\n" + new_list.substr(0, new_list.find('\n') + 1) + "C1\r\nD1\r\nA1\r\n,1,New\r\n");
  EXPECT_EQ(dir.read("MAGIC.CFG"), kMagic);
}

TEST(RunStages, CheckOnlyRunChecksTheBossesAndUpdatesTheMagicFiles) {
  TempDir dir;
  FakePlatform platform;
  dir.write("SEG28.LST", kSegment);
  dir.write("NODES.001", kNodelist);
  dir.write("MAGIC.CFG", kMagic);
  dir.write("OTHER.CFG", "FILES /old/files.zip\r\n");

  // The first magic entry gets its value from the list's name through $P$, the second is a fixed
  // path, so only the first depends on a list being written.
  ASSERT_EQ(run_in(dir, platform,
                   {"i=SEG28.LST", "n=NODES", "-a", "*", "m=MAGIC.CFG PNTLIST $P$", "m=OTHER.CFG FILES /srv/files.zip"}),
            0)
      << platform.console;

  EXPECT_NE(platform.console.find("Pass1, scanning segment: SEG28.LST  (St. Louis, Boss)\n"), std::string::npos);
  EXPECT_NE(platform.console.find("Sorting bosses..\n"), std::string::npos);
  // The n= option gives the name without an extension; the message shows that NODES.001 was taken
  // for it.
  EXPECT_NE(platform.console.find("Checking for bossless points against NODES.001\n"), std::string::npos);
  EXPECT_EQ(platform.console.find("Writing output"), std::string::npos);
  EXPECT_FALSE(dir.exists("P28-LIST.278"));
  EXPECT_FALSE(dir.exists("P28-DIFF.278"));
  // No list was written: the mailer keeps offering last week's.
  EXPECT_EQ(dir.read("MAGIC.CFG"), kMagic);
  // A backup would show that the file was rewritten, even if with the same bytes.
  EXPECT_FALSE(dir.exists("MAGIC.BAK"));
  EXPECT_NE(platform.console.find("Magic name kept, no file written: PNTLIST\n"), std::string::npos);
  EXPECT_EQ(platform.console.find("Updating MAGIC.CFG"), std::string::npos);
  // An entry with a path is updated as in every run.
  EXPECT_EQ(dir.read("OTHER.CFG"), "FILES /srv/files.zip\r\n");
  EXPECT_EQ(dir.read("OTHER.BAK"), "FILES /old/files.zip\r\n");
}

TEST(RunStages, ElapsedTimeEndsACompletedRun) {
  TempDir dir;
  FakePlatform platform;
  dir.write("SEG28.LST", kSegment);
  ASSERT_EQ(run_in(dir, platform, {"i=SEG28.LST", "-n", "-d", "l"}), 0) << platform.console;
  const std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
  // With position 0 rfind can match only at the very start, so this tests a prefix: the log of a
  // first run opens with an empty line and the dated header.
  EXPECT_EQ(log.rfind("\r\n----------  2-Oct-2007, TORVEX v 1.07 beta 2007.08.02\r\n", 0), 0u) << log;
  EXPECT_NE(log.find("# TORVEX completed, elapsed time: 0:00:00\r\n"), std::string::npos) << log;
  EXPECT_TRUE(is_valid_list(dir.read("P28-LIST.278")));
}

}  // namespace
}  // namespace torvex::testing
