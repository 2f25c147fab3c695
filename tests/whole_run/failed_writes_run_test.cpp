// Whole runs in which a file the run writes, rotates or rewrites cannot be
// written: no such run reports "TORVEX completed" with exit status 0, except
// where the file is one the run may do without (the log once it is open, a
// magic file's new copy).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/list_bytes.h"
#include "support/list_check.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const char kSegment[] =
    "Boss,2:280/1,Boss System,Town,Boss Name,31-20-1111111,9600,CM\r\n"
    ",1,Point One,Old Town,Joe Bloggs,31-20-1234567,9600,CM,XA\r\n";
const std::string kOldList = whole_list(";A Pointlist for Friday 28-Sep-2007 -- Day number 271", ";S\n");
const char kMagic[] = "PNTLIST /old/PNTLIST.271\r\n";

void fail_writes(FakePlatform& platform, const char* suffix) {
  platform.fail_writes_suffix = suffix;
  platform.fail_writes_after = 10;
}

TEST(FailedWritesRun, NoFailedWriteEndsAsACompletedRun) {
  struct Case {
    const char* what;
    std::function<void(FakePlatform&, const TempDir&)> arrange;
    std::vector<std::string> more_options;
    int status;
    std::string message;  // on the console
  } cases[] = {
      {"list", [](FakePlatform& p, const TempDir&) { fail_writes(p, "P28-LIST.$78"); }, {}, 10,
       "Can't open output file: P28-LIST.278\nTorvex aborted.\n"},
      {"this week's first list backed up as .BAK",
       [](FakePlatform& p, const TempDir&) { p.fail_link_suffix = "P28-LIST.BAK"; }, {}, 13,
       "Can't rename old file to .BAK: P28-LIST.278\nTorvex aborted.\n"},
      {"old .BAK deleted", [](FakePlatform&, const TempDir& d) { d.write("P28-LIST.BAK/inside", "x"); }, {}, 11,
       "Can't delete old .BAK file: P28-LIST.BAK\nTorvex aborted.\n"},
      {"phone list opened when first needed", [](FakePlatform& p, const TempDir&) { fail_writes(p, ".$ON"); },
       {}, 10, "Can't open output file: P28-LIST.FON\nTorvex aborted.\n"},
      {"phone list opened with the list", [](FakePlatform& p, const TempDir&) { fail_writes(p, ".$ON"); },
       {"+f"}, 10, "Can't open output file: P28-LIST.FON\nTorvex aborted.\n"},
      {"difference file", [](FakePlatform& p, const TempDir&) { fail_writes(p, "P28-DIFF.$78"); }, {}, 10,
       "Can't open output file: P28-DIFF.278\nTorvex aborted.\n"},
      // The log is the run's record, not its product: the list, difference
      // file and magic file are all written, so the run counts as completed.
      {"log", [](FakePlatform& p, const TempDir&) { fail_writes(p, "TORVEX.LOG"); }, {}, 0,
       "TORVEX completed"},
      {"magic file's new copy", [](FakePlatform& p, const TempDir&) { fail_writes(p, "MAGIC.$NW"); }, {}, 0,
       "Error opening file: MAGIC.$NW\nOffending line skipped\nTORVEX completed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("SEG28.001", kSegment);
    dir.write("P28-LIST.271", kOldList);
    dir.write("P28-LIST.278", kOldList);  // this week's first run: rotated to .BAK
    dir.write("MAGIC.CFG", kMagic);
    FakePlatform platform;
    c.arrange(platform, dir);
    std::vector<std::string> args = {"i=SEG28", "-n", "-h", "-t", "d", "l=TORVEX.LOG", "m=MAGIC.CFG PNTLIST $P$"};
    args.insert(args.end(), c.more_options.begin(), c.more_options.end());
    const std::string& console = platform.console;

    EXPECT_EQ(run_in(dir, platform, args), c.status) << console;
    EXPECT_NE(console.find(c.message), std::string::npos) << console;
    EXPECT_EQ(console.find("TORVEX completed") != std::string::npos, c.status == 0) << console;
    if (c.status == 0) {
      EXPECT_TRUE(is_valid_list(dir.read("P28-LIST.278")));
      EXPECT_TRUE(dir.exists("P28-DIFF.278"));
      EXPECT_FALSE(dir.exists("MAGIC.$NW"));
    } else if (c.message.find("FON") == std::string::npos && c.message.find("DIFF") == std::string::npos) {
      // Failed before the list was published: the list's name keeps this
      // week's first list.
      EXPECT_EQ(dir.read("P28-LIST.278"), kOldList);
    }
    if (c.status != 0) {
      EXPECT_FALSE(dir.exists("P28-DIFF.278"));
    }
    for (const char* left : {"P28-LIST.$78", "P28-LIST.$ON", "P28-DIFF.$78"}) EXPECT_FALSE(dir.exists(left)) << left;
    // A run that failed points the mailer at nothing new; a magic file whose
    // new copy failed keeps its contents.
    bool magic_updated = c.status == 0 && c.message.find("MAGIC") == std::string::npos;
    EXPECT_EQ(dir.read("MAGIC.CFG"), magic_updated ? "PNTLIST P28-LIST.278\r\n" : kMagic);
  }
}

}  // namespace
}  // namespace torvex::testing
