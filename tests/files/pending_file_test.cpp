// Files published by a rename over their final name, backups made by a
// second name or a copy, and what killed runs left behind.
#include "files/pending_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/backup_rotation.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

// The extension becomes "$" plus its last two characters: "278" gives "$78" and "1234" gives
// "$34". A one-character extension is kept whole after the "$", and a name without one gets a bare
// ".$".
TEST(PendingFile, TemporaryNamesKeepTheBaseAndTheExtensionsLastTwoCharacters) {
  struct Case {
    const char* final_name;
    const char* temporary;
  } cases[] = {
      {"out/PNTLIST.278", "out/PNTLIST.$78"}, {"PNTLIST.FON", "PNTLIST.$ON"}, {"rep/SEG280.RPT", "rep/SEG280.$PT"},
      {"SEG.RP1", "SEG.$P1"},                 {"LIST.AB", "LIST.$AB"},        {"LIST.T", "LIST.$T"},
      {"LIST", "LIST.$"},                     {"LIST.1234", "LIST.$34"},
      // A final name that has such an extension itself gets another one.
      {"LIST.$78", "LIST.$$$"},               {"LIST.$$$", "LIST.$$"},
  };
  for (const Case& c : cases) EXPECT_EQ(temporary_name_for(c.final_name), c.temporary) << c.final_name;
}

TEST(PendingFile, PublishedWholeOrNotAtAll) {
  TempDir dir;
  FakePlatform platform;
  dir.write("LIST.278", "old\r\n");
  {
    // The inner block exists for its end: pending goes out of scope there without publish(), which
    // must remove the temporary file. Locals are destroyed in reverse order, so file is gone
    // before pending.
    PendingFile pending(platform, dir.file("LIST.278"));
    std::unique_ptr<TextFile> file = pending.open(OpenMode::write);
    ASSERT_TRUE(file);
    file->write("new\n");
    ASSERT_TRUE(finish_file(*file));
    EXPECT_EQ(dir.read("LIST.278"), "old\r\n");  // not before the rename
    EXPECT_TRUE(dir.exists("LIST.$78"));
  }
  // Given up without being published: the temporary file goes, the old one stays.
  EXPECT_FALSE(dir.exists("LIST.$78"));
  EXPECT_EQ(dir.read("LIST.278"), "old\r\n");

  // The same final name gives the same temporary name, LIST.$78, which the abandoned attempt above
  // has freed.
  PendingFile pending(platform, dir.file("LIST.278"));
  std::unique_ptr<TextFile> file = pending.open(OpenMode::write);
  file->write("new\n");
  ASSERT_TRUE(finish_file(*file));
  ASSERT_TRUE(pending.publish());
  // The "\n" passed to write() is on disk as CR LF.
  EXPECT_EQ(dir.read("LIST.278"), "new\r\n");
  EXPECT_FALSE(dir.exists("LIST.$78"));
}

TEST(PendingFile, PublishedAsNewNeverReplacesAFile) {
  TempDir dir;
  FakePlatform platform;
  dir.write("2.msg", "someone else's message");
  // The final name is left empty and the temporary name is given outright, as the message number
  // is settled only when publishing.
  PendingFile pending(platform, "", dir.file("TORVEX1.$MS"));
  std::unique_ptr<TextFile> file = pending.open(OpenMode::write);
  file->write_raw("ours");
  ASSERT_TRUE(finish_file(*file));
  bool exists = false;
  EXPECT_FALSE(pending.publish_as_new(dir.file("2.msg"), &exists));
  // The flag tells the caller that the name was taken, so that it can try the next number.
  EXPECT_TRUE(exists);
  EXPECT_EQ(dir.read("2.msg"), "someone else's message");
  // The refused attempt keeps the temporary file, so the same object can publish under 3.msg
  // without writing the content again.
  EXPECT_TRUE(pending.publish_as_new(dir.file("3.msg"), &exists));
  EXPECT_EQ(dir.read("3.msg"), "ours");
  EXPECT_EQ(pending.final_name(), dir.file("3.msg"));
}

TEST(BackUpFile, SecondNameOrCopyWhileTheFileStays) {
  for (bool links : {true, false}) {
    SCOPED_TRACE(links ? "hard links" : "no hard links");
    TempDir dir;
    FakePlatform platform;
    platform.links_unsupported = !links;
    dir.write("MAGIC.CFG", "current\r\n");
    dir.write("MAGIC.BAK", "older\r\n");
    // The result is an optional failure, so an empty one, false here, means the backup was made.
    EXPECT_FALSE(back_up_file(platform, dir.file("MAGIC.CFG"), dir.file("MAGIC.BAK")));
    EXPECT_EQ(dir.read("MAGIC.CFG"), "current\r\n");
    EXPECT_EQ(dir.read("MAGIC.BAK"), "current\r\n");
    // MAGIC.$AK is the temporary name that belongs to MAGIC.BAK; neither way of making the backup
    // may leave it behind.
    EXPECT_FALSE(dir.exists("MAGIC.$AK"));
    // The link count shows which way was taken: 2 when both names share one file, 1 when the
    // backup is a separate copy.
    EXPECT_EQ(std::filesystem::hard_link_count(dir.file("MAGIC.CFG")), links ? 2u : 1u);
  }
  // A backup that cannot be made leaves the file alone and names it.
  TempDir dir;
  FakePlatform platform;
  dir.write("MAGIC.CFG", "current\r\n");
  platform.fail_link_suffix = "MAGIC.BAK";
  std::optional<BackupFailure> failure = back_up_file(platform, dir.file("MAGIC.CFG"), dir.file("MAGIC.BAK"));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->problem, Problem::bak_rename);
  // The failure carries the name of the file to be backed up, not that of the backup.
  EXPECT_EQ(failure->name, dir.file("MAGIC.CFG"));
  EXPECT_EQ(dir.read("MAGIC.CFG"), "current\r\n");
}

TEST(PendingFile, LeftoversOfTheBaseNameAreRemoved) {
  TempDir dir;
  FakePlatform platform;
  for (const char* name : {"P28-LIST.$78", "p28-list.$ON", "P28-LIST.278", "P28-LIST.BAK", "OTHER.$78", "MAGIC.$NW"}) {
    dir.write(name, "x");
  }
  // Removal takes both the base name, compared without regard to case, and an extension starting
  // with "$". P28-LIST.278 fails the second condition, OTHER.$78 and MAGIC.$NW the first.
  remove_leftover_files(platform, dir.path().string(), "P28-LIST");
  for (const char* gone : {"P28-LIST.$78", "p28-list.$ON"}) EXPECT_FALSE(dir.exists(gone)) << gone;
  for (const char* kept : {"P28-LIST.278", "P28-LIST.BAK", "OTHER.$78", "MAGIC.$NW"}) EXPECT_TRUE(dir.exists(kept)) << kept;
}

}  // namespace
}  // namespace torvex::testing
