// One run at a time per output directory: a run whose list directory is
// locked by another ends with problem 61 before it touches anything; the
// lock leaves no file behind, is not inherited by the converter, and a
// directory that cannot be locked does not stop the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/posix_platform.h"
#include "support/list_bytes.h"
#include "support/list_check.h"
#include "support/run_binary.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const std::string kSegment = "Boss,2:512/100\r\n,1,Point_One,Town,Jan_Jansen,-Unpublished-,9600\r\n";
const std::vector<std::string> kArgs = {"i=SEG.LST", "-n", "-h", "-t", "l", "p=lists/P28-LIST"};

const std::string kLastList = whole_list(";A Pointlist for Friday 5-Oct-2007 -- Day number 278", ";S\n");

void write_region(const TempDir& dir) {
  dir.write("SEG.LST", kSegment);
  std::filesystem::create_directories(dir.path() / "lists");
  dir.write("lists/P28-LIST.278", kLastList);
}

TEST(OutputDirectoryLock, SecondRunEndsAtOnceWithSixtyOne) {
  TempDir dir;
  write_region(dir);
  PosixPlatform other_run;
  std::unique_ptr<DirectoryLock> held;
  ASSERT_EQ(other_run.lock_directory(dir.file("lists"), &held), LockResult::locked);

  FakePlatform platform;
  EXPECT_EQ(run_in(dir, platform, kArgs), 61);
  EXPECT_NE(platform.console.find("\nAnother run is working in: lists\nTorvex aborted.\n"), std::string::npos)
      << platform.console;
  EXPECT_EQ(platform.console.find("Pass1"), std::string::npos) << platform.console;
  EXPECT_FALSE(dir.exists("TORVEX.LOG"));  // ended before the log was opened
  EXPECT_EQ(dir.read("lists/P28-LIST.278"), kLastList);
  EXPECT_FALSE(dir.exists("lists/P28-LIST.BAK"));

  held.reset();
  FakePlatform after;
  EXPECT_EQ(run_in(dir, after, kArgs), 0) << after.console;
  EXPECT_TRUE(is_valid_list(dir.read("lists/P28-LIST.278")));
  EXPECT_EQ(dir.read("lists/P28-LIST.BAK"), kLastList);
  // No lock file is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "lists")) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "P28-LIST.278" || name == "P28-LIST.BAK") << name;
  }
}

TEST(OutputDirectoryLock, ListInTheCurrentDirectoryNamesIt) {
  TempDir dir;
  dir.write("SEG.LST", kSegment);
  PosixPlatform other_run;
  std::unique_ptr<DirectoryLock> held;
  ASSERT_EQ(other_run.lock_directory(dir.path().string(), &held), LockResult::locked);
  FakePlatform platform;
  EXPECT_EQ(run_in(dir, platform, {"i=SEG.LST", "-n", "-h", "-t"}), 61);
  EXPECT_NE(platform.console.find("Another run is working in: " + std::filesystem::canonical(dir.path()).string() +
                                  "\n"),
            std::string::npos)
      << platform.console;
  // Another directory is not held up.
  TempDir elsewhere;
  elsewhere.write("SEG.LST", kSegment);
  FakePlatform free_run;
  EXPECT_EQ(run_in(elsewhere, free_run, {"i=SEG.LST", "-n", "-h", "-t"}), 0) << free_run.console;
}

TEST(OutputDirectoryLock, DirectoryThatCannotBeOpenedIsNotLocked) {
  TempDir dir;
  dir.write("SEG.LST", kSegment);
  FakePlatform platform;
  EXPECT_EQ(run_in(dir, platform, {"i=SEG.LST", "-n", "-h", "-t", "p=nodir/P28-LIST"}), 10);
  EXPECT_NE(platform.console.find("Can't open output file: nodir/P28-LIST.278\n"), std::string::npos)
      << platform.console;
}

// Real processes: the built program while a separate process (the flock
// utility) holds the lock, and a converter stand-in that looks for the
// lock among the descriptors it was given.
bool have_flock_utility() { return shell_status("command -v flock >/dev/null 2>&1") == 0; }

TEST(OutputDirectoryLock, BuiltProgramWhileAnotherProcessHoldsTheLock) {
  if (!have_flock_utility()) GTEST_SKIP() << "no flock utility";
  TempDir dir;
  write_region(dir);
  std::string run = "cd '" + dir.path().string() + "' && flock -n lists '" TORVEX_BINARY
                    "' i=SEG.LST -n -h -t l p=lists/P28-LIST </dev/null >console 2>&1";
  EXPECT_EQ(shell_status(run), 61);
  EXPECT_NE(dir.read("console").find("Another run is working in: lists\nTorvex aborted.\n"), std::string::npos)
      << dir.read("console");
  EXPECT_FALSE(dir.exists("TORVEX.LOG"));
  EXPECT_FALSE(dir.exists("lists/P28-LIST.BAK"));
  // Once that process has gone, the directory is free again.
  EXPECT_EQ(run_binary(dir, "i=SEG.LST -n -h -t l p=lists/P28-LIST"), 0) << dir.read("out");
}

TEST(OutputDirectoryLock, ConverterDoesNotInheritTheLock) {
  if (!have_flock_utility()) GTEST_SKIP() << "no flock utility";
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "users");
  std::filesystem::create_directories(dir.path() / "tools");
  dir.write("users/USERS.LST", "Doe, John   2:600/7.1\r\n");
  // While TORVEX runs it, the stand-in tries the lock itself from a
  // descriptor of its own: that fails while TORVEX holds it. It also lists
  // the descriptors it inherited.
  dir.write("tools/PCMERGE",
            "#!/bin/sh\n"
            "for a in \"$@\"; do case \"$a\" in f=*) target=\"${a#f=}\";; esac; done\n"
            "if flock -n \"$LISTDIR\" true; then echo free > ../LOCK.TXT; else echo held > ../LOCK.TXT; fi\n"
            "ls -l /proc/$$/fd > ../FDS.TXT 2>&1\n"
            "printf 'Boss,2:600/7\\r\\n,1,Point_One,Town,Joe_Doe,-Unpublished-,9600\\r\\n' > \"$target\"\n");
  std::filesystem::permissions(dir.path() / "tools/PCMERGE", std::filesystem::perms::owner_all);
  std::string list_dir = std::filesystem::canonical(dir.path()).string();
  EXPECT_EQ(shell_status("cd '" + list_dir + "' && LISTDIR='" + list_dir + "' '" TORVEX_BINARY
                         "' -n -h -t -d c=tools i=users/USERS.LST </dev/null >console 2>&1"),
            0)
      << dir.read("console");
  EXPECT_EQ(dir.read("LOCK.TXT"), "held\n");
  std::string fds = dir.read("FDS.TXT");
  EXPECT_FALSE(fds.empty());
  EXPECT_EQ(fds.find("-> " + list_dir + "\n"), std::string::npos) << fds;
}

}  // namespace
}  // namespace torvex::testing
