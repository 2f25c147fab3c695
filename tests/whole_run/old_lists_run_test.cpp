// Whole runs over lists that earlier runs or other tools left: an old list
// whose header checksum is wrong gives no difference file (problem 68), a
// cut list of this week is no backup, and what a killed run left under a
// temporary name is cleared away and never taken for a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/list_bytes.h"
#include "support/list_check.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const char kSegment[] =
    "Boss,2:280/1,Boss_System,Town,Boss_Name,31-20-1111111,9600,CM\r\n"
    ",1,Point_One,Town,Joe_Bloggs,-Unpublished-,9600\r\n";
const char kHeader271[] = ";A Pointlist for Friday 28-Sep-2007 -- Day number 271";
const char kBody271[] = ";S\n;\nBoss,2:280/1\n,1,Old_One,Town,Joe_Bloggs,-Unpublished-,9600\n";

// The list with LF line ends, as a tool of another system might leave it.
std::string without_carriage_returns(std::string bytes) {
  std::erase(bytes, '\r');
  return bytes;
}

// The list as a cut run leaves it: "00000" where the checksum belongs.
std::string with_placeholder(std::string bytes) {
  return bytes.replace(bytes.find(" : ") + 3, 5, "00000");
}

TEST(OldListsRun, OldListThatFailsItsChecksumGivesNoDifferenceFile) {
  const std::string good = whole_list(kHeader271, kBody271);
  std::string wrong = good;
  wrong.replace(wrong.find("Old_One"), 7, "Old_Two");
  std::string unmarked = good;
  unmarked.pop_back();
  struct Case {
    const char* what;
    std::string old_list;
    std::vector<std::string> more;  // options and environment
    bool difference_file;
  } cases[] = {
      {"whole", good, {}, true},
      {"without end-of-file mark", unmarked, {}, true},
      {"with LF line ends", without_carriage_returns(good), {}, true},
      {"a byte changed", wrong, {}, false},
      {"a byte changed, checks switched off", wrong, {"TORVEX_VERIFY=0"}, false},
      {"checksum placeholder of a cut list", with_placeholder(good), {}, false},
      {"empty", "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("SEG28.001", kSegment);
    dir.write("P28-LIST.271", c.old_list);
    dir.write("P28-DIFF.278", "an older difference file\r\n");
    FakePlatform platform;
    for (const std::string& variable : c.more) platform.env[variable.substr(0, variable.find('='))] = variable.substr(variable.find('=') + 1);
    EXPECT_EQ(run_in(dir, platform, {"i=SEG28", "-n", "-h", "-t", "d"}), 0) << platform.console;
    EXPECT_TRUE(is_valid_list(dir.read("P28-LIST.278")));
    EXPECT_EQ(dir.read("P28-LIST.271"), c.old_list);  // stays where it is
    const std::string problem = "Old list failed its check, no difference file: P28-LIST.271\n";
    EXPECT_EQ(platform.console.find(problem) != std::string::npos, !c.difference_file) << platform.console;
    EXPECT_EQ(dir.read("P28-DIFF.278") != "an older difference file\r\n", c.difference_file);
    EXPECT_NE(platform.console.find("TORVEX completed"), std::string::npos);
  }
}

TEST(OldListsRun, DiffOnlyModeEndsWithSixtyEightOnAFailedOldList) {
  TempDir dir;
  std::string wrong = whole_list(kHeader271, kBody271);
  wrong.replace(wrong.find("Old_One"), 7, "Old_Two");
  dir.write("P28-LIST.271", wrong);
  dir.write("P28-LIST.278", whole_list(";A Pointlist for Friday 5-Oct-2007 -- Day number 278", ";S\n"));
  FakePlatform platform;
  EXPECT_EQ(run_in(dir, platform, {"+d"}), 68);
  EXPECT_NE(platform.console.find("Old list failed its check, no difference file: P28-LIST.271\nTorvex aborted.\n"),
            std::string::npos)
      << platform.console;
  EXPECT_FALSE(dir.exists("P28-DIFF.278"));
}

TEST(OldListsRun, CutListOfThisWeekIsNoBackup) {
  const std::string first = whole_list(";A Pointlist for Friday 5-Oct-2007 -- Day number 278", ";S first\n");
  std::string cut = first.substr(0, first.size() - 3);  // no end-of-file mark, checksum wrong
  TempDir dir;
  dir.write("SEG28.001", kSegment);
  dir.write("P28-LIST.278", cut);
  dir.write("P28-LIST.BAK", first);
  FakePlatform platform;
  EXPECT_EQ(run_in(dir, platform, {"i=SEG28", "-n", "-h", "-t", "-d"}), 0) << platform.console;
  EXPECT_EQ(dir.read("P28-LIST.BAK"), first);
  EXPECT_EQ(dir.read("P28-LIST.BAD"), cut);
  EXPECT_TRUE(is_valid_list(dir.read("P28-LIST.278")));
  EXPECT_NE(platform.console.find("P28-LIST.278 renamed P28-LIST.BAD\n"), std::string::npos) << platform.console;
}

TEST(OldListsRun, LeftoversOfAKilledRunAreClearedAndNeverTakenForAList) {
  TempDir dir;
  dir.write("SEG28.001", kSegment);
  dir.write("P28-LIST.271", whole_list(kHeader271, kBody271));
  dir.set_mtime("P28-LIST.271", epoch_seconds(2007, 9, 28));
  // Written by a run killed this morning, newer than last week's list.
  dir.write("P28-LIST.$78", ";A Pointlist for Friday 5-Oct-2007 -- Day number 278 : 00000\r\n;S\r\n");
  dir.write("P28-LIST.$ON", "2:280/1.1,cut");
  FakePlatform platform;
  EXPECT_EQ(run_in(dir, platform, {"i=SEG28", "-n", "-h", "-t", "d"}), 0) << platform.console;
  EXPECT_FALSE(dir.exists("P28-LIST.$78"));
  EXPECT_FALSE(dir.exists("P28-LIST.$ON"));
  EXPECT_NE(platform.console.find("from P28-LIST.271 and P28-LIST.278\n"), std::string::npos) << platform.console;
}

}  // namespace
}  // namespace torvex::testing
