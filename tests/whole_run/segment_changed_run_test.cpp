// Whole runs in which a segment changes after pass 1 has read it: the run
// ends with problem 66 instead of merging what is left of it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "support/list_bytes.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

namespace fs = std::filesystem;

const std::string kPoints =
    ",1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\r\n"
    ",2,Point_Two,Town,Ann_Roe,-Unpublished-,9600,XA\r\n";

// Any extension counts, so a temporary or bad file of the list is taken as written too, not just
// the final name.
bool list_written(const TempDir& dir) {
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("P28-LIST.")) return true;
  }
  return false;
}

// The changes a segment can undergo while the operator answers a question.
struct Change {
  const char* what;
  std::function<void(const TempDir&)> apply;  // nullptr: none
};

// Shared by the two tests below. The changes work on SEG2.LST, so a test must write that file
// before it applies one. The entry without a change is the control: it shows that the same run
// completes when nothing is touched.
const Change kChanges[] = {
    {"left alone", nullptr},
    {"cut", [](const TempDir& dir) { fs::resize_file(dir.file("SEG2.LST"), 20); }},
    {"deleted", [](const TempDir& dir) { fs::remove(dir.file("SEG2.LST")); }},
    {"replaced by a copy of the same bytes and time",
     [](const TempDir& dir) {
       // The copy is made while the first file still exists, so the two cannot be one file on
       // disk. After the rename the name, size, bytes and modification time are as before, yet
       // another file bears the name, and the run must notice that.
       dir.write("COPY.LST", dir.read("SEG2.LST"));
       fs::last_write_time(dir.file("COPY.LST"), fs::last_write_time(dir.file("SEG2.LST")));
       fs::rename(dir.file("COPY.LST"), dir.file("SEG2.LST"));
     }},
    {"rewritten in place with as many bytes, a nanosecond later",
     [](const TempDir& dir) {
       // Read before the write below, which sets a new time.
       fs::file_time_type time = fs::last_write_time(dir.file("SEG2.LST"));
       std::string bytes = dir.read("SEG2.LST");
       // The first ",2," is in the second point line, as the Boss line has ",2:" instead. Point 2
       // becomes point 3 and the length stays the same.
       bytes[bytes.find(",2,") + 1] = '3';
       dir.write("SEG2.LST", bytes);
       // A comparison of sizes and whole-second modification times would see no change here.
       fs::last_write_time(dir.file("SEG2.LST"), time + std::chrono::nanoseconds(1));
     }},
};

// The Continue question for a missing nodelist stands between the passes.
TEST(SegmentChangedRun, ChangeBetweenThePassesEndsTheRunBeforeTheList) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.what);
    TempDir dir;
    FakePlatform platform;
    dir.write("SEG1.LST", "Boss,2:280/1\r\n" + kPoints);
    dir.write("SEG2.LST", "Boss,2:280/2\r\n" + kPoints);
    platform.keys = {'y'};
    // Called when the answer is read, which is after pass 1 has scanned both segments and before
    // pass 2 starts.
    platform.on_read_key = [&] {
      if (change.apply) change.apply(dir);
    };
    int status = run_in(dir, platform, {"-h", "-t", "-d", "l", "-a", "n=MISSING.129", "p=P28-LIST", "i=SEG1.LST",
                                        "i=SEG2.LST"});
    std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
    // If the question were not asked, the change would not be applied and the checks below would
    // prove nothing.
    ASSERT_NE(platform.console.find("Continue without bossless point check? (Y/N) "), std::string::npos);
    if (!change.apply) {
      EXPECT_EQ(status, 0) << platform.console;
      EXPECT_TRUE(list_written(dir));
      continue;
    }
    EXPECT_EQ(status, 66) << platform.console;
    EXPECT_NE(log.find("\n? Segment changed during the run: SEG2.LST\r\n? Torvex aborted.\r\n"), std::string::npos)
        << log;
    // Checked before anything of pass 2 is written.
    EXPECT_EQ(log.find("Pass2"), std::string::npos) << log;
    EXPECT_FALSE(list_written(dir));
  }
}

// The converter of a FidoUser list runs in pass 2, before the segments after it are read.
TEST(SegmentChangedRun, ChangeDuringPassTwoEndsTheRunAtThatSegment) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.what);
    TempDir dir;
    FakePlatform platform;
    dir.write("USERS.LST", "Doe, John   2:600/7.1\r\n");
    dir.write("SEG2.LST", "Boss,2:280/2\r\n" + kPoints);
    platform.program_handler = [&](const FakePlatform::ProgramCall&) {
      dir.write("USERS.STL", "Boss,2:600/7\r\n" + kPoints);
      // The converter runs once pass 2 has begun, too late for a check made between the passes, so
      // SEG2.LST has to be checked again when its own turn comes.
      if (change.apply) change.apply(dir);
      return 0;
    };
    int status = run_in(dir, platform, {"-n", "-h", "-t", "-d", "l", "c=/tools", "p=P28-LIST", "i=USERS.LST",
                                        "i=SEG2.LST"});
    std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
    ASSERT_EQ(platform.program_calls.size(), 1u);
    if (!change.apply) {
      EXPECT_EQ(status, 0) << platform.console;
      continue;
    }
    EXPECT_EQ(status, 66) << platform.console;
    EXPECT_NE(log.find("# Pass2, reading segment: USERS.STL \r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n? Segment changed during the run: SEG2.LST\r\n? Torvex aborted.\r\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Pass2, reading segment: SEG2.LST"), std::string::npos) << log;
  }
}

// A FidoUser list is checked itself, not the copy the converter makes of it.
TEST(SegmentChangedRun, FidoUserListItselfIsChecked) {
  TempDir dir;
  FakePlatform platform;
  dir.write("USERS.LST", "Doe, John   2:600/7.1\r\nRoe, Ann   2:600/7.2\r\n");
  platform.program_handler = [&](const FakePlatform::ProgramCall&) {
    dir.write("USERS.STL", "Boss,2:600/7\r\n" + kPoints);
    // 10 bytes leave only "Doe, John " without the address. USERS.STL is already whole by then, so
    // reading it gives no hint of the change; USERS.LST has to be checked after the converter
    // returns.
    fs::resize_file(dir.file("USERS.LST"), 10);
    return 0;
  };
  EXPECT_EQ(run_in(dir, platform, {"-n", "-h", "-t", "-d", "l", "c=/tools", "p=P28-LIST", "i=USERS.LST"}), 66)
      << platform.console;
  EXPECT_NE(platform.console.find("Segment changed during the run: USERS.LST\nTorvex aborted.\n"),
            std::string::npos)
      << platform.console;
}

}  // namespace
}  // namespace torvex::testing
