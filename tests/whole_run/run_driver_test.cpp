/*
 * Runs the whole program in-process against a FakePlatform and a TempDir and checks how the
 * earliest steps of a run end. Each case pairs the exit status from run_in with the console text,
 * which starts with kBanner. The memory check comes before the segment list is looked at, so a run
 * with enough memory and no arguments still ends with 16.
 */
#include "run/run_driver.h"

#include <gtest/gtest.h>

#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const char* const kBanner = "\nTORVEX 1.07 beta 2007.08.02, Torvex utility\n";

TEST(RunDriver, EmptySegmentListEndsWithSixteen) {
  FakePlatform platform;
  TempDir dir;
  platform.input_ended = true;
  EXPECT_EQ(run_in(dir, platform, {}), 16);
  EXPECT_EQ(platform.console, std::string(kBanner) +
                                  "\nPlenty of memory for about 10000 bosses.\n"
                                  "No input segment list provided.\n"
                                  "Press any key to abort.\n"
                                  "Torvex aborted.\n");
}

TEST(RunDriver, BossCapacityFollowsFreeMemory) {
  struct Case {
    uint64_t free;
    int status;
    // Null where the run stops for lack of memory; the whole console text is then compared.
    const char* memory_line;
  } cases[] = {
      {14999, 99, nullptr},
      {4000, 99, nullptr},
      {15000, 16, "\nMemory for about 1000 bosses.\n"},
      {105004, 16, "\nMemory for about 10000 bosses.\n"},
      {200000, 16, "\nPlenty of memory for about 10000 bosses.\n"},
      {uint64_t{1} << 40, 16, "\nPlenty of memory for about 10000 bosses.\n"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    TempDir dir;
    platform.free_memory_bytes = c.free;
    EXPECT_EQ(run_in(dir, platform, {}), c.status) << c.free;
    if (c.memory_line) {
      EXPECT_NE(platform.console.find(c.memory_line), std::string::npos) << platform.console;
    } else {
      EXPECT_EQ(platform.console, std::string(kBanner) + "Not enough memory.\nTorvex aborted.\n");
    }
  }
}

TEST(RunDriver, LogFileThatCannotBeOpenedEndsWithFour) {
  FakePlatform platform;
  TempDir dir;
  EXPECT_EQ(run_in(dir, platform, {"l=missing/dir/RUN.LOG", "i=SEG.LST"}), 4);
  EXPECT_EQ(platform.console, std::string(kBanner) + "Error opening logfile.missing/dir/RUN.LOG\nTorvex aborted.\n");
}

TEST(RunDriver, RunsTwiceInOneProcess) {
  for (int i = 0; i < 2; ++i) {
    // A fresh platform and directory on both rounds, so just state kept in the process could make
    // the second run differ.
    FakePlatform platform;
    TempDir dir;
    EXPECT_EQ(run_in(dir, platform, {}), 16);
  }
}

}  // namespace
}  // namespace torvex::testing
