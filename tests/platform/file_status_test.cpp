// The machine's file status: every change a segment can undergo between two
// reads shows in it, even one within the same second.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/posix_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

using std::chrono::nanoseconds;

// A modification time on a whole second and some nanoseconds past it.
std::filesystem::file_time_type time_at(nanoseconds past_second) {
  auto now = std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now());
  return std::filesystem::file_time_type(now.time_since_epoch() - std::chrono::hours(24) + past_second);
}

TEST(PosixFileStatus, ShowsEveryChangeOfAFile) {
  TempDir dir;
  PosixPlatform platform;
  const std::string path = dir.file("SEG.LST");
  dir.write("SEG.LST", "Boss,2:280/1\r\n");
  std::filesystem::last_write_time(path, time_at(nanoseconds(500)));
  std::optional<FileStatus> before = platform.file_status(path);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->size, 14);
  EXPECT_EQ(before->mtime_seconds, platform.file_mtime(path));
  EXPECT_FALSE(before->directory);
  EXPECT_EQ(before->identity, platform.file_identity(path));
  EXPECT_EQ(platform.file_status(path), before);

  // Written again in place, same size, within the same second.
  dir.write("SEG.LST", "Boss,2:280/2\r\n");
  std::filesystem::last_write_time(path, time_at(nanoseconds(501)));
  std::optional<FileStatus> rewritten = platform.file_status(path);
  ASSERT_TRUE(rewritten);
  EXPECT_NE(rewritten, before);
  EXPECT_EQ(rewritten->mtime_seconds, before->mtime_seconds);
  EXPECT_EQ(rewritten->mtime_nanoseconds, before->mtime_nanoseconds + 1);
  EXPECT_EQ(rewritten->identity, before->identity);

  // Cut, with the old time put back.
  std::filesystem::resize_file(path, 5);
  std::filesystem::last_write_time(path, time_at(nanoseconds(500)));
  std::optional<FileStatus> cut = platform.file_status(path);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->size, 5);
  EXPECT_NE(cut, before);

  // Replaced by another file of the same size and time.
  dir.write("NEW.LST", "Boss,2:280/1\r\n");
  std::filesystem::last_write_time(dir.file("NEW.LST"), time_at(nanoseconds(500)));
  std::filesystem::rename(dir.file("NEW.LST"), path);
  std::optional<FileStatus> replaced = platform.file_status(path);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->size, before->size);
  EXPECT_EQ(replaced->mtime_nanoseconds, before->mtime_nanoseconds);
  EXPECT_NE(replaced->identity, before->identity);

  std::filesystem::remove(path);
  EXPECT_FALSE(platform.file_status(path));
  std::optional<FileStatus> directory = platform.file_status(dir.path().string());
  ASSERT_TRUE(directory);
  EXPECT_TRUE(directory->directory);
}

}  // namespace
}  // namespace torvex::testing
