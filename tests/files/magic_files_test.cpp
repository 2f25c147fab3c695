/*
 * Checks update_magic_files, which sorts the configured entries, groups those for one file and
 * rewrites each file once. Lines whose name matches are replaced and names not found are added at
 * the end. The new copy is written with the ending .$NW, the old contents are kept as .BAK, and
 * the copy then takes the file's name. build_magic_value is also tested alone for the text it
 * makes of an entry. The failure tests break one step at a time and expect the magic file to keep
 * its old contents, with the reason in the log.
 */
#include "files/magic_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "report/log.h"
#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// Magic files in a temporary working directory, the log in a file there.
struct MagicFixture : ::testing::Test {
  // The order of the members matters, as they are destroyed in reverse: the context goes before
  // the platform it was built from, and the working directory guard before the directory it points
  // to.
  FakePlatform platform;
  TempDir dir;
  ScopedWorkingDirectory inside{dir.path()};
  std::unique_ptr<RunContext> ctx = std::make_unique<RunContext>(platform);

  void SetUp() override {
    ctx->settings.log_mode = 2;
    ctx->settings.log_file_name = dir.file("TORVEX.LOG");
    ASSERT_TRUE(open_log_file(*ctx));
    // $P$ and $D$ in the entries come out as these two names. A letter after them replaces the
    // first character of the extension, so $P$ Z gives PNTLIST.Z23.
    ctx->settings.pointlist_name = "/lists/PNTLIST.123";
    ctx->settings.difference_file_name = "/lists/PNTDIFF.123";
    // As after a run that wrote both.
    ctx->published = {.list = true, .difference_file = true};
  }
  void update(const std::vector<std::string>& entries) {
    ctx->settings.magic_list = entries;
    update_magic_files(*ctx);
  }
  std::string log() {
    // The log is closed before it is read, so that all its text is in the file. A test that wants
    // to log more after this has to open it again.
    close_log_file(*ctx);
    return strip_log_stamps(dir.read("TORVEX.LOG"));
  }
  std::string value(const std::string& text, bool with_name) {
    // The old text shows that the value replaces what out held instead of being added to it; the
    // case with an empty text would otherwise return it.
    std::string out = "left over";
    build_magic_value(*ctx, out, text, with_name);
    return out;
  }
};

const std::string kMagic =
    "; requestable lists\r\n"
    "PNTLIST /lists/PNTLIST.Z16\r\n"
    "NODELIST /nl/NODELIST.Z16\r\n";

// PNTLIST is in the file and is replaced where it stands, while PNTDIFF is not and goes to the
// end. The log follows the order of writing, so PNTLIST comes first there.
TEST_F(MagicFixture, TwoEntriesForOneFileInOnePass) {
  dir.write("MAGIC.CFG", kMagic);
  update({"MAGIC.CFG PNTLIST $P$ Z", "MAGIC.CFG PNTDIFF $D$ Z"});
  EXPECT_EQ(dir.read("MAGIC.CFG"),
            "; requestable lists\r\n"
            "PNTLIST /lists/PNTLIST.Z23\r\n"
            "NODELIST /nl/NODELIST.Z16\r\n"
            "PNTDIFF /lists/PNTDIFF.Z23\r\n");
  EXPECT_EQ(dir.read("MAGIC.BAK"), kMagic);
  EXPECT_FALSE(dir.exists("MAGIC.$NW"));
  EXPECT_EQ(log(),
            "# Updating MAGIC.CFG\r\n"
            "# PNTLIST /lists/PNTLIST.Z23\r\n"
            "# PNTDIFF /lists/PNTDIFF.Z23\r\n");
}

TEST_F(MagicFixture, EntriesForTwoFilesUpdateEachOnce) {
  dir.write("A.CFG", "PNTLIST /old\r\n");
  dir.write("B.CFG", "; nothing here\r\n");
  dir.write("B.BAK", "an old backup\r\n");
  update({"B.CFG PNTLIST $P$", "A.CFG PNTLIST $P$", "B.CFG PNTDIFF $D$"});
  EXPECT_EQ(dir.read("A.CFG"), "PNTLIST /lists/PNTLIST.123\r\n");
  EXPECT_EQ(dir.read("A.BAK"), "PNTLIST /old\r\n");
  EXPECT_EQ(dir.read("B.CFG"), "; nothing here\r\nPNTDIFF /lists/PNTDIFF.123\r\nPNTLIST /lists/PNTLIST.123\r\n");
  EXPECT_EQ(dir.read("B.BAK"), "; nothing here\r\n");
  EXPECT_EQ(log(),
            "# Updating A.CFG\r\n"
            "# PNTLIST /lists/PNTLIST.123\r\n"
            "# Updating B.CFG\r\n"
            "# PNTDIFF /lists/PNTDIFF.123\r\n"
            "# PNTLIST /lists/PNTLIST.123\r\n");
}

// A name matches in any letter case, but only at the start of the line and with a blank or tab
// after it, so PNTLISTX, the indented line and the bare PNTLIST stay. Each matching line is
// replaced, not just the first. Names from entries are cut to 18 characters: LONGMAGICNAME12345XYZ
// therefore updates the line LONGMAGICNAME12345 and not the one with the full name. Lines that are
// only copied change too: two tabs become four blanks, and the line of 601 characters is cut to
// 509.
TEST_F(MagicFixture, LineMatching) {
  const std::string long_line = "X" + std::string(600, 'y');
  dir.write("MAGIC.CFG",
            "pntlist   /old/one\r\n"
            "PNTLISTX /old/two\r\n"
            "PNTLIST\r\n"
            "PNTLIST\t/old/tab\r\n"
            " PNTLIST /old/indented\r\n"
            "PNTLIST /old/again\r\n"
            "FILES\t\t/tabs/kept\r\n" +
                long_line + "\r\n" +
                "LONGMAGICNAME12345XYZ /old/full\r\n"
                "LONGMAGICNAME12345 /old/cut\r\n");
  update({"MAGIC.CFG PNTLIST /new/P.123", "MAGIC.CFG LONGMAGICNAME12345XYZ /new/L.123"});
  EXPECT_EQ(dir.read("MAGIC.CFG"),
            "PNTLIST /new/P.123\r\n"
            "PNTLISTX /old/two\r\n"
            "PNTLIST\r\n"
            "PNTLIST /new/P.123\r\n"
            " PNTLIST /old/indented\r\n"
            "PNTLIST /new/P.123\r\n"
            "FILES    /tabs/kept\r\n" +
                long_line.substr(0, 509) + "\r\n" +
                "LONGMAGICNAME12345XYZ /old/full\r\n"
                "LONGMAGICNAME12345 /new/L.123\r\n");
}

// An added name is cut to 18 characters, so the 22 letters A to V end at R. A later update then
// finds the line by the same cut name.
TEST_F(MagicFixture, NameMissingFromTheFileIsAppended) {
  struct Case {
    const char* what;
    std::string entry;
    std::string added;
  } cases[] = {
      {"name and value", "MAGIC.CFG PNTLIST $P$ Z", "PNTLIST /lists/PNTLIST.Z23"},
      {"long name cut as it is matched", "MAGIC.CFG ABCDEFGHIJKLMNOPQRSTUV $D$", "ABCDEFGHIJKLMNOPQR /lists/PNTDIFF.123"},
      {"no file to serve: the name with an empty value", "MAGIC.CFG PNTLIST", "PNTLIST "},
  };
  // The file is written anew for each case, so a line added by one case cannot be matched by the
  // next.
  for (const Case& c : cases) {
    dir.write("MAGIC.CFG", "NODELIST /nl/N.Z16\r\n");
    update({c.entry});
    EXPECT_EQ(dir.read("MAGIC.CFG"), "NODELIST /nl/N.Z16\r\n" + c.added + "\r\n") << c.what;
  }
}

// Only the first character of the letter word counts, in upper case, so Zip works like Z. It
// replaces the first character after the dot or follows a dot that ends the name: P.ABCD becomes
// P.XBCD, and PNTLIST. becomes PNTLIST.A. A name without an extension, or with one of five
// characters, is left as it is. With with_name set, the first word is the magic name, and a blank
// follows it even when there is no value.
TEST_F(MagicFixture, BuildMagicValue) {
  struct Case {
    std::string text;
    bool with_name;
    std::string value;
  } cases[] = {
      {"$P$", false, "/lists/PNTLIST.123"},
      {"$p$ z", false, "/lists/PNTLIST.Z23"},
      {"$D$ Zip", false, "/lists/PNTDIFF.Z23"},
      {"$P$ ", false, "/lists/PNTLIST.123"},  // a blank and nothing after it: no letter
      {"/l/PNTLIST. a", false, "/l/PNTLIST.A"},
      {"/l/PNTLIST a", false, "/l/PNTLIST"},
      {"/l.d/PNTLIST a", false, "/l.d/PNTLIST"},
      {"/l/P.ABCD x", false, "/l/P.XBCD"},
      {"/l/P.ABCDE x", false, "/l/P.ABCDE"},
      {"*.123 A", false, "*.A23"},
      {"", false, ""},
      {"PNTLIST $P$ Z", true, "PNTLIST /lists/PNTLIST.Z23"},
      {"VERYLONGMAGICNAMEXYZ /x", true, "VERYLONGMAGICNAMEX /x"},
      {"PNTLIST", true, "PNTLIST "},
  };
  for (const Case& c : cases) EXPECT_EQ(value(c.text, c.with_name), c.value) << c.text;
}

TEST_F(MagicFixture, ServedFileIsLookedUpAlongPath) {
  dir.write("bin/NODELIST.123", "x");
  dir.write("other/HERE.123", "x");
  dir.write("HERE.123", "x");
  // PATH holds a missing directory, an empty element and one directory with a slash at its end,
  // which must not be doubled in the result. HERE.123 is also in other, so finding it without a
  // path shows that the current directory comes first.
  platform.env["PATH"] = "/nonexistent::" + dir.file("other") + ":" + dir.file("bin") + "/";
  struct Case {
    std::string text;
    std::string value;
  } cases[] = {
      {"NODELIST.123", dir.file("bin") + "/NODELIST.123"},
      {"NODELIST.123 Z", dir.file("bin") + "/NODELIST.Z23"},
      {"HERE.123", "HERE.123"},  // found in the current directory first
      {"MISSING.123", "MISSING.123"},
      {"NODELIST.???", "NODELIST.???"},
      {"sub/NODELIST.123", "sub/NODELIST.123"},  // a path is not looked up along PATH
  };
  for (const Case& c : cases) EXPECT_EQ(value(c.text, false), c.value) << c.text;
  platform.env.erase("PATH");
  // Without PATH, a file that is not in the current directory keeps its name as given.
  EXPECT_EQ(value("NODELIST.123", false), "NODELIST.123");
}

TEST_F(MagicFixture, MagicFileFoundIgnoringLetterCase) {
  dir.write("Magic.Cfg", "PNTLIST /old\r\n");
  update({"MAGIC.CFG PNTLIST $P$"});
  EXPECT_EQ(dir.read("Magic.Cfg"), "PNTLIST /lists/PNTLIST.123\r\n");
  // The backup takes its name from the file on disk, not from the spelling in the entry.
  EXPECT_EQ(dir.read("Magic.BAK"), "PNTLIST /old\r\n");
  EXPECT_FALSE(dir.exists("MAGIC.CFG"));
}

TEST_F(MagicFixture, NamesOfOneFileInOtherLetterCaseFormOneGroup) {
  // Interleaved by the sort, the three entries would otherwise update the
  // file three times, the last update deleting the backup of the original.
  dir.write("MAGIC.CFG", kMagic);
  update({"MAGIC.CFG PNTLIST $P$ Z", "magic.cfg NODELIST /nl/NODELIST.Z23", "MAGIC.CFG PNTDIFF $D$ Z"});
  EXPECT_EQ(dir.read("MAGIC.CFG"),
            "; requestable lists\r\n"
            "PNTLIST /lists/PNTLIST.Z23\r\n"
            "NODELIST /nl/NODELIST.Z23\r\n"
            "PNTDIFF /lists/PNTDIFF.Z23\r\n");
  EXPECT_EQ(dir.read("MAGIC.BAK"), kMagic);
  // The first and the last heading are at the same place, so the file was updated once.
  EXPECT_EQ(log().find("# Updating"), log().rfind("# Updating"));
}

TEST_F(MagicFixture, PathsToOneFileFormOneGroup) {
  // Compared as text, each path would be a file of its own: the second update
  // would move the first one to MAGIC.BAK, and the original contents be gone.
  const std::string original = "A /old/a\r\nB /old/b\r\n";
  std::filesystem::create_directory(dir.file("sub"));
  for (const char* other : {"./MAGIC.CFG", "sub/../MAGIC.CFG", "LINK.CFG", "./magic.cfg"}) {
    // What the round before left behind is cleared, as create_symlink throws when LINK.CFG already
    // exists and an old log would add a second heading.
    for (const char* name : {"MAGIC.BAK", "LINK.CFG", "LINK.BAK", "TORVEX.LOG"}) std::filesystem::remove(dir.file(name));
    dir.write("MAGIC.CFG", original);
    std::filesystem::create_symlink("MAGIC.CFG", dir.file("LINK.CFG"));
    // log() closed the log at the end of the round before, and its file has just been removed.
    ASSERT_TRUE(open_log_file(*ctx));
    update({"MAGIC.CFG A /n/a", std::string(other) + " B /n/b"});
    std::string text = log();
    EXPECT_EQ(text.find("# Updating"), text.rfind("# Updating")) << other << "\n" << text;
    // The group is rewritten under the name of its first entry in sorted order.
    std::string rewritten = std::string(other) == "LINK.CFG" ? "LINK.CFG" : "MAGIC.CFG";
    std::string backup = rewritten == "LINK.CFG" ? "LINK.BAK" : "MAGIC.BAK";
    EXPECT_EQ(dir.read(rewritten), "A /n/a\r\nB /n/b\r\n") << other;
    EXPECT_EQ(dir.read(backup), original) << other;
  }
}

TEST_F(MagicFixture, MissingMagicFileIsReportedAndTheNextOneUpdated) {
  // A magic file that is gone (deleted by hand, or lost by an earlier run)
  // must not keep every magic file after it from being updated week after week.
  dir.write("Z.CFG", "PNTLIST /old\r\n");
  // MISSING.CFG sorts before Z.CFG, so the failure comes first although its entry is given last.
  update({"Z.CFG PNTLIST $P$", "MISSING.CFG PNTLIST $P$"});
  EXPECT_EQ(dir.read("Z.CFG"), "PNTLIST /lists/PNTLIST.123\r\n");
  EXPECT_EQ(dir.read("Z.BAK"), "PNTLIST /old\r\n");
  EXPECT_FALSE(dir.exists("Z.$NW"));
  EXPECT_EQ(log(),
            "? Error opening file: MISSING.CFG\r\n? Offending line skipped\r\n"
            "# Updating Z.CFG\r\n# PNTLIST /lists/PNTLIST.123\r\n");
}

// A second scene of its own for each failure case.
struct Scene {
  FakePlatform platform;
  TempDir dir;
  ScopedWorkingDirectory inside{dir.path()};
  std::unique_ptr<RunContext> ctx = std::make_unique<RunContext>(platform);
};

// Each case breaks one step for MAGIC.CFG, and OTHER.CFG, which sorts after it, must still be
// updated. The logs show the order of the steps: the new copy is created before the heading is
// logged, and the rotation comes after the lines are written. If the old backup or the .BAK name
// is what fails, the finished copy stays under MAGIC.$NW; a partial copy, or one that cannot be
// renamed, is deleted.
TEST(MagicFiles, NothingIsLostWhenTheFilesCannotBeRotated) {
  const std::string updated = "; requestable lists\r\nPNTLIST /lists/PNTLIST.123\r\nNODELIST /nl/NODELIST.Z16\r\n";
  const std::string updating = "# Updating MAGIC.CFG\r\n# PNTLIST /lists/PNTLIST.123\r\n";
  const std::string other = "# Updating OTHER.CFG\r\n# PNTLIST /lists/PNTLIST.123\r\n";
  struct Case {
    const char* what;
    std::function<void(Scene&)> arrange;
    std::string log;
    std::string new_copy;  // what stays under MAGIC.$NW; empty: no such file
    bool other_updated;    // the magic file after the failing one
  } cases[] = {
      {"old backup cannot be deleted",
       [](Scene& s) { std::filesystem::create_directory(s.dir.file("MAGIC.BAK")); },
       updating + "? Can't delete old .BAK file: MAGIC.BAK\r\n? Offending line skipped\r\n" + other, updated, true},
      {"magic file cannot get its .BAK name", [](Scene& s) { s.platform.fail_link_suffix = "MAGIC.BAK"; },
       updating + "? Can't rename old file to .BAK: MAGIC.CFG\r\n? Offending line skipped\r\n" + other, updated,
       true},
      {"new copy cannot be written (disk full): the partial copy is deleted",
       [](Scene& s) {
         s.platform.fail_writes_suffix = "MAGIC.$NW";
         s.platform.fail_writes_after = 5;
       },
       updating + "? Error opening file: MAGIC.$NW\r\n? Offending line skipped\r\n" + other, "", true},
      {"new copy cannot be renamed: the magic file keeps its place",
       [](Scene& s) { s.platform.fail_rename_suffix = "MAGIC.$NW"; },
       updating + "? Can't rename new copy to: MAGIC.CFG\r\n" + other, "", true},
      {"new copy cannot be created",
       [](Scene& s) { std::filesystem::create_directory(s.dir.file("MAGIC.$NW")); },
       "? Error opening file: MAGIC.$NW\r\n? Offending line skipped\r\n" + other, "", true},
  };
  for (const Case& c : cases) {
    // A new scene for each case keeps its failure settings, blocking directories and log away from
    // the others.
    Scene s;
    s.ctx->published = {.list = true, .difference_file = true};
    s.ctx->settings.pointlist_name = "/lists/PNTLIST.123";
    s.ctx->settings.log_mode = 2;
    s.ctx->settings.log_file_name = s.dir.file("TORVEX.LOG");
    ASSERT_TRUE(open_log_file(*s.ctx));
    s.dir.write("MAGIC.CFG", kMagic);
    s.dir.write("OTHER.CFG", "PNTLIST /old\r\n");
    c.arrange(s);
    // The entries are given in reverse, so that sorting is what puts the failing file first.
    s.ctx->settings.magic_list = {"OTHER.CFG PNTLIST $P$", "MAGIC.CFG PNTLIST $P$"};
    update_magic_files(*s.ctx);
    close_log_file(*s.ctx);

    EXPECT_EQ(s.dir.read("MAGIC.CFG"), kMagic) << c.what;
    if (c.new_copy.empty()) {
      // The test is for a regular file because one case puts a directory under this name, and that
      // directory is still there afterwards.
      EXPECT_FALSE(std::filesystem::is_regular_file(s.dir.file("MAGIC.$NW"))) << c.what;
    } else {
      EXPECT_EQ(s.dir.read("MAGIC.$NW"), c.new_copy) << c.what;
    }
    EXPECT_EQ(s.dir.read("OTHER.CFG"), c.other_updated ? "PNTLIST /lists/PNTLIST.123\r\n" : "PNTLIST /old\r\n")
        << c.what;
    EXPECT_EQ(strip_log_stamps(s.dir.read("TORVEX.LOG")), c.log) << c.what;
  }
}

// Renames from or to the backup's name are set to fail as well, so the magic file cannot depend on
// being renamed back from MAGIC.BAK. Both names hold the old contents at the end, and only the new
// copy is gone.
TEST_F(MagicFixture, MagicFileIsNeverMissingWhenTheNewCopyCannotBeRenamed) {
  dir.write("MAGIC.CFG", kMagic);
  platform.fail_rename_suffix = "MAGIC.$NW";
  platform.fail_rename_suffix_too = "MAGIC.BAK";
  update({"MAGIC.CFG PNTLIST $P$"});
  EXPECT_EQ(dir.read("MAGIC.CFG"), kMagic);
  EXPECT_EQ(dir.read("MAGIC.BAK"), kMagic);
  EXPECT_FALSE(dir.exists("MAGIC.$NW"));
  EXPECT_EQ(log(),
            "# Updating MAGIC.CFG\r\n"
            "# PNTLIST /lists/PNTLIST.123\r\n"
            "? Can't rename new copy to: MAGIC.CFG\r\n");
}

// The new copy would have the same name as the magic file itself, so writing it would destroy the
// contents still to be read. The entry is refused before any heading is logged.
TEST_F(MagicFixture, MagicFileNamedLikeItsNewCopyIsLeftAlone) {
  dir.write("MAGIC.$NW", kMagic);
  update({"MAGIC.$NW PNTLIST $P$"});
  EXPECT_EQ(dir.read("MAGIC.$NW"), kMagic);
  EXPECT_EQ(log(), "? Error opening file: MAGIC.$NW\r\n? Offending line skipped\r\n");
}

// Goes through the command line instead of calling the update directly. The entry gives a literal
// path, whose extension .123 becomes .Z23, and the console shows the file name as it is spelled on
// disk, not as configured.
TEST(MagicFiles, WholeRunRewritesTheConfiguredMagicFile) {
  FakePlatform platform;
  TempDir dir;
  dir.write("SEG.LST", "");
  dir.write("magic.cfg", "FILES /x/F.Z16\r\n");
  EXPECT_EQ(run_in(dir, platform, {"-n", "i=SEG.LST", "m=MAGIC.CFG FILES /x/F.123 Z"}), 0);
  EXPECT_EQ(dir.read("magic.cfg"), "FILES /x/F.Z23\r\n");
  EXPECT_EQ(dir.read("magic.BAK"), "FILES /x/F.Z16\r\n");
  EXPECT_NE(platform.console.find("Updating magic.cfg\nFILES /x/F.Z23\n"), std::string::npos) << platform.console;
}

}  // namespace
}  // namespace torvex::testing
