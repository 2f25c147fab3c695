// Whole runs whose magic file entries name this run's list ($P$) or
// difference file ($D$) when the run wrote none of it: the magic name keeps
// pointing where it did, and a magic file with nothing to change is left as
// it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/list_bytes.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const char kSegment[] = "Boss,2:280/1\r\n,1,Point_One,Town,Joe_Bloggs,-Unpublished-,9600\r\n";
const char kMagic[] = "PNTLIST /old/P28-LIST.Z71\r\nPNTDIFF /old/P28-DIFF.Z71\r\n";

TEST(MagicNamesRun, NamesOfFilesNotWrittenAreKept) {
  const std::string last_week = whole_list(";A Pointlist for Friday 28-Sep-2007 -- Day number 271", ";S\n");
  struct Case {
    const char* what;
    std::vector<std::string> options;
    bool with_last_week;
    std::string magic;  // afterwards
    std::vector<std::string> kept;  // the names logged as kept
  } cases[] = {
      {"list and difference file written", {"d"}, true,
       "PNTLIST P28-LIST.Z78\r\nPNTDIFF P28-DIFF.Z78\r\n", {}},
      {"no difference file asked for", {"-d"}, true, "PNTLIST P28-LIST.Z78\r\nPNTDIFF /old/P28-DIFF.Z71\r\n",
       {"PNTDIFF"}},
      {"first week: no old list", {"d"}, false, "PNTLIST P28-LIST.Z78\r\nPNTDIFF /old/P28-DIFF.Z71\r\n",
       {"PNTDIFF"}},
      {"check only", {"*"}, true, kMagic, {"PNTDIFF", "PNTLIST"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("SEG28.001", kSegment);
    if (c.with_last_week) dir.write("P28-LIST.271", last_week);
    dir.write("MAGIC.CFG", kMagic);
    FakePlatform platform;
    std::vector<std::string> args = {"i=SEG28", "-n", "-h", "-t", "l", "m=MAGIC.CFG PNTLIST $P$ Z",
                                     "m=MAGIC.CFG PNTDIFF $D$ Z"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(run_in(dir, platform, args), 0) << platform.console;
    EXPECT_EQ(dir.read("MAGIC.CFG"), c.magic);
    std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
    for (const std::string& name : c.kept) {
      EXPECT_NE(log.find("# Magic name kept, no file written: " + name + "\r\n"), std::string::npos) << log;
    }
    // A magic file with nothing to change is not rewritten at all.
    bool rewritten = c.magic != kMagic;
    EXPECT_EQ(log.find("# Updating MAGIC.CFG") != std::string::npos, rewritten) << log;
    EXPECT_EQ(dir.exists("MAGIC.BAK"), rewritten);
    EXPECT_FALSE(dir.exists("MAGIC.$NW"));
    // No line points at a file that is not there.
    EXPECT_EQ(dir.read("MAGIC.CFG").find("P28-DIFF.Z78") != std::string::npos, dir.exists("P28-DIFF.278"));
  }
}

TEST(MagicNamesRun, KeptNameMissingFromTheFileIsNotAdded) {
  TempDir dir;
  dir.write("SEG28.001", kSegment);
  dir.write("MAGIC.CFG", "PNTLIST /old/P28-LIST.Z71\r\n");
  FakePlatform platform;
  ASSERT_EQ(run_in(dir, platform, {"i=SEG28", "-n", "-h", "-t", "-d", "m=MAGIC.CFG PNTLIST $P$", "m=MAGIC.CFG PNTDIFF $D$"}),
            0)
      << platform.console;
  EXPECT_EQ(dir.read("MAGIC.CFG"), "PNTLIST P28-LIST.278\r\n");
  EXPECT_NE(platform.console.find("Magic name kept, no file written: PNTDIFF\n"), std::string::npos);
}

}  // namespace
}  // namespace torvex::testing
