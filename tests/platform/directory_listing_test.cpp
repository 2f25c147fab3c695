// The machine's directory listing: plain files only (a link to one counts),
// with their modification times; hidden names, subdirectories and links to
// directories are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/posix_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

TEST(PosixDirectoryListing, PlainFilesWithTheirTimes) {
  TempDir dir;
  dir.write("SEG28.127", "x\n");
  dir.set_mtime("SEG28.127", 1180000000);
  dir.write(".hidden", "x\n");
  std::filesystem::create_directory(dir.path() / "SUB.001");
  std::filesystem::create_symlink(dir.path() / "SEG28.127", dir.path() / "LINK.128");
  std::filesystem::create_directory_symlink(dir.path() / "SUB.001", dir.path() / "DIRLINK.002");
  std::filesystem::create_symlink(dir.path() / "gone", dir.path() / "BROKEN.003");

  PosixPlatform platform;
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(platform.list_directory(dir.path().string() + "/", &entries));
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "LINK.128");
  EXPECT_EQ(entries[1].name, "SEG28.127");
  EXPECT_EQ(entries[0].mtime, 1180000000);
  EXPECT_EQ(entries[1].mtime, 1180000000);

  EXPECT_FALSE(platform.list_directory(dir.file("none"), &entries));
}

}  // namespace
}  // namespace torvex::testing
