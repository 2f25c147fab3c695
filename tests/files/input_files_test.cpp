/*
 * Checks how a configured input name becomes a real file. find_newest_file picks the match for a
 * wildcard pattern in one directory; resolve_input_file builds that pattern, takes the match and,
 * when asked, checks its age. The tests lay out dated files in a temporary directory and use a
 * fake platform that supplies the clock and the keys and captures the console text. Problems that
 * end the run arrive as a FatalExit exception, which exit_code_of turns into a number to compare.
 */
#include "files/input_files.h"

#include <gtest/gtest.h>

#include "files/newest_file.h"
#include "base/fatal.h"
#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

struct DatedFile {
  const char* name;
  int64_t mtime;
};

// Noon is the default; a given hour puts two files at different times of one day, which shows that
// only the date is compared.
int64_t may(int day, int hour = 12) { return epoch_seconds(2007, 5, day, hour); }

// The time is set after the write, since writing would stamp the file with the current time.
void make_files(const TempDir& dir, std::initializer_list<DatedFile> files) {
  for (const DatedFile& file : files) {
    dir.write(file.name, "x\n");
    dir.set_mtime(file.name, file.mtime);
  }
}

// Runs a fatal-or-not step and gives the exit code it ended with, 0 when it returned.
template <typename Step>
int exit_code_of(Step step) {
  // Only FatalExit is caught, so another exception still fails the test instead of passing for an
  // exit code.
  try {
    step();
  } catch (const FatalExit& fatal) {
    return fatal.code;
  }
  return 0;
}

// A later day wins over a higher number, and within one day the higher number wins: SEG28.365 of 9
// May beats SEG28.002 written later that day, but loses to it when 365 is from 8 May. Under the
// wildcard a .LST file is taken only when no numbered file matches, even if it is newer. Endings
// such as .BAK, .999 and .A01 are passed over.
TEST(FindNewestFile, NumberedFilesByDateThenNumber) {
  struct Case {
    std::vector<DatedFile> files;
    const char* pattern;
    const char* chosen;  // nullptr: none acceptable
  } cases[] = {
      {{{"SEG28.120", may(2)}, {"SEG28.127", may(9)}, {"SEG28.BAK", may(10)}, {"SEG28.999", may(11)}},
       "SEG28.???",
       "SEG28.127"},
      // Only the date counts: 129 was written earlier that day but has the higher number.
      {{{"SEG28.127", may(9, 20)}, {"SEG28.129", may(9, 1)}, {"SEG28.120", may(2)}}, "SEG28.???", "SEG28.129"},
      {{{"SEG28.365", may(9, 1)}, {"SEG28.002", may(9, 23)}}, "SEG28.???", "SEG28.365"},
      {{{"SEG28.365", may(8)}, {"SEG28.002", may(9)}}, "SEG28.???", "SEG28.002"},
      {{{"SEG28.LST", may(9)}}, "SEG28.???", "SEG28.LST"},
      {{{"SEG28.LST", may(20)}, {"SEG28.005", may(9)}}, "SEG28.???", "SEG28.005"},
      {{{"seg28.127", may(9)}, {"SEG28.120", may(2)}}, "SEG28.???", "seg28.127"},
      {{{"SEG28", may(9)}, {"SEG28.12", may(9)}}, "SEG28.???", nullptr},
      {{{"SEG28.A01", may(9)}, {"SEG28.z99", may(9)}, {"SEG28.FON", may(9)}}, "SEG28.???", nullptr},
      {{{"SEG28.LST", may(9)}}, "SEG28.LST", "SEG28.LST"},
      {{{"PT07.LST", may(9)}, {"PTAB.LST", may(9)}}, "PT##.LST", "PT07.LST"},
      {{{"OTHER.127", may(9)}}, "SEG28.???", nullptr},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    TempDir dir;
    for (const DatedFile& file : c.files) make_files(dir, {file});
    // Alone, and from a listing kept from another search of the directory.
    DirectoryListings listings;
    std::string other;
    // This wide search only fills listings and its result is ignored. The narrower pattern below
    // must then find the same file from the kept entries as from a new listing.
    find_newest_file(platform, dir.file("*.*"), other, nullptr, &listings);
    // The cast gives both elements the same type, which the braced list needs, as a bare nullptr
    // has a type of its own.
    for (DirectoryListings* kept : {static_cast<DirectoryListings*>(nullptr), &listings}) {
      std::string found;
      int result = find_newest_file(platform, dir.file(c.pattern), found, nullptr, kept);
      if (c.chosen) {
        EXPECT_EQ(result, 0) << c.pattern << " " << c.chosen;
        EXPECT_EQ(found, c.chosen);
      } else {
        EXPECT_EQ(result, -1) << c.pattern << " " << found;
      }
    }
  }
}

// Counts the directory listings asked for.
class CountingPlatform : public FakePlatform {
 public:
  int listings = 0;
  // The call is counted before it is passed on, so listings that fail count as well.
  bool list_directory(const std::string& directory, std::vector<DirectoryEntry>* entries) override {
    ++listings;
    return FakePlatform::list_directory(directory, entries);
  }
};

TEST(FindNewestFile, KeptListingsListEachDirectoryOnce) {
  CountingPlatform platform;
  TempDir dir;
  make_files(dir, {{"NET1.127", may(9)}, {"NET2.120", may(2)}, {"NET2.127", may(9)}});
  DirectoryListings listings;
  std::string found;
  EXPECT_EQ(find_newest_file(platform, dir.file("NET1.???"), found, nullptr, &listings), 0);
  EXPECT_EQ(found, "NET1.127");
  EXPECT_EQ(find_newest_file(platform, dir.file("NET2.???"), found, nullptr, &listings), 0);
  EXPECT_EQ(found, "NET2.127");
  EXPECT_EQ(find_newest_file(platform, dir.file("NET3.???"), found, nullptr, &listings), -1);
  // Three searches of one directory need one listing. The search for NET3, which matches nothing,
  // is answered from the kept entries too.
  EXPECT_EQ(platform.listings, 1);
  // A directory that cannot be listed is asked for again.
  EXPECT_EQ(find_newest_file(platform, dir.file("none/NET1.???"), found, nullptr, &listings), -1);
  EXPECT_EQ(find_newest_file(platform, dir.file("none/NET1.???"), found, nullptr, &listings), -1);
  // The one good listing and two failed attempts make 3; a failure kept as an empty listing would
  // make it 2.
  EXPECT_EQ(platform.listings, 3);
}

TEST(FindNewestFile, MissingDirectoryFindsNothing) {
  FakePlatform platform;
  TempDir dir;
  std::string found;
  EXPECT_EQ(find_newest_file(platform, dir.file("none/SEG28.???"), found), -1);
}

struct ResolveFixture : ::testing::Test {
  FakePlatform platform;
  TempDir dir;
  // The context is built from platform, so platform has to be declared before it.
  RunContext ctx{platform};
};

// The bare name SEG28 finds SEG28.LST, but SEG28.005 is preferred when both exist, and a file
// called just SEG28 does not serve. When the only match is an excluded file, the message names it
// without its directory; otherwise it shows the full configured name.
TEST_F(ResolveFixture, SegmentNamesResolveOrEndTheRunWithEighteen) {
  struct Case {
    std::vector<const char*> files;
    const char* name;
    const char* resolved;  // nullptr: problem 18
    const char* shown;     // the excluded match the problem names; nullptr: the configured name
  } cases[] = {
      {{"SEG28.LST"}, "SEG28.LST", "SEG28.LST", nullptr},
      {{"SEG28.LST"}, "SEG28", "SEG28.LST", nullptr},
      {{"SEG28.LST", "SEG28.005"}, "SEG28", "SEG28.005", nullptr},
      {{"SEG28.BAK"}, "SEG28.BAK", nullptr, "SEG28.BAK"},
      {{"SEG28.A01"}, "SEG28.A01", nullptr, "SEG28.A01"},
      {{"SEG28.999"}, "SEG28.999", nullptr, "SEG28.999"},
      {{"SEG28.BAK"}, "SEG28", nullptr, "SEG28.BAK"},
      {{"SEG28.BAD"}, "SEG28", nullptr, "SEG28.BAD"},  // a list that failed its read-back check
      {{"SEG28.$78"}, "SEG28", nullptr, "SEG28.$78"},  // a file a killed run was writing
      {{"SEG28.$NW", "SEG28.LST"}, "SEG28", "SEG28.LST", nullptr},
      {{"SEG28"}, "SEG28", nullptr, nullptr},
      {{}, "SEG28", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    TempDir here;
    FakePlatform fresh;
    RunContext run(fresh);
    run.settings.abort_pause = false;
    for (const char* file : c.files) here.write(file, "x\n");
    std::string name = here.file(c.name);
    std::string out;
    // name is both the input and the result. The problem passed here makes a failed search end the
    // run with 18, and the last argument leaves the age check off.
    int code = exit_code_of([&] { resolve_input_file(run, out, name, "", ".LST", Problem::segment_not_found, false); });
    if (c.resolved) {
      EXPECT_EQ(code, 0) << c.name;
      EXPECT_EQ(name, here.file(c.resolved));
      EXPECT_EQ(out, name);
    } else {
      EXPECT_EQ(code, 18) << c.name;
      std::string shown = c.shown ? std::string(c.shown) : here.file(c.name);
      EXPECT_EQ(fresh.console, "Can't find pointlist input segment: " + shown + "\nTorvex aborted.\n") << c.name;
    }
  }
}

// With no problem given, a failed search returns normally and prints nothing. The caller learns of
// it from the empty name, while out still holds the pattern tried. A name with its own extension,
// MY.LST, is tried as it stands.
TEST_F(ResolveFixture, NotFoundWithoutProblemEmptiesTheNameAndKeepsThePattern) {
  struct Case {
    std::string name;
    std::string pattern;
  } cases[] = {
      {dir.file("P28-LIST"), dir.file("P28-LIST.???")},
      {dir.file(""), dir.file("P28-LIST.???")},        // a directory only takes the default name
      {dir.file("MY.LST"), dir.file("MY.LST")},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    std::string out;
    resolve_input_file(ctx, out, name, "P28-LIST", ".???", std::nullopt, false);
    EXPECT_EQ(name, "") << c.name;
    EXPECT_EQ(out, c.pattern);
  }
  EXPECT_EQ(platform.console, "");
}

TEST_F(ResolveFixture, EmptyNameTakesTheDefaultInTheWorkingDirectory) {
  dir.write("REGION28.271", "x\n");
  dir.write("REGION28.278", "x\n");
  dir.set_mtime("REGION28.271", may(1));
  dir.set_mtime("REGION28.278", may(8));
  // An empty name carries no directory, so the default is looked for in the working directory and
  // comes back without a path.
  ScopedWorkingDirectory inside(dir.path());
  std::string name;
  std::string out;
  resolve_input_file(ctx, out, name, "REGION28", ".???", std::nullopt, false);
  EXPECT_EQ(name, "REGION28.278");
}

TEST_F(ResolveFixture, TooLongPatternFindsNothing) {
  // The file name alone fills kMaxPathLength, even before the directory and the extension are
  // added.
  std::string name = dir.file(std::string(kMaxPathLength, 'A'));
  dir.write(std::string(kMaxPathLength, 'A') + ".127", "x\n");
  std::string out;
  resolve_input_file(ctx, out, name, "P28-LIST", ".???", std::nullopt, false);
  EXPECT_EQ(name, "");
}

TEST_F(ResolveFixture, AgeCheckAsksAboutOldFiles) {
  constexpr int64_t kDay = 86400;
  // The age is cut to whole days after 42200 seconds are added.
  const int64_t nine_days = 9 * kDay - 42200;
  // The limit lies at 9 * 86400 - 42200 = 735400 seconds. Adding 42200 gives 777600, exactly 9
  // days, and the question is asked; one second less is cut to 8 days and passes silently. A file
  // dated in the future passes too.
  struct Case {
    int64_t age_seconds;
    std::vector<int> keys;
    bool warned;
    int code;
  } cases[] = {
      {8 * kDay, {}, false, 0},
      {nine_days - 1, {}, false, 0},
      {-30 * kDay, {}, false, 0},
      {nine_days, {'Y'}, true, 0},
      {nine_days, {'y'}, true, 0},
      {nine_days, {'J'}, true, 0},
      {nine_days, {'j'}, true, 0},
      {nine_days, {kKeyEnter}, true, 0},
      {nine_days, {'N'}, true, 97},
      {nine_days, {kKeyEscape}, true, 97},
      {nine_days, {}, true, 97},
      {400 * kDay, {'Y'}, true, 0},
  };
  for (const Case& c : cases) {
    FakePlatform fresh;
    RunContext run(fresh);
    TempDir here;
    here.write("REGION28.127", "x\n");
    // Ages count back from the fake platform's clock, so the one-second boundary does not depend
    // on when the test runs.
    here.set_mtime("REGION28.127", fresh.now() - c.age_seconds);
    // An empty key list stands for no answer at all, which ends the run with 97 just as N and
    // Escape do.
    fresh.keys.assign(c.keys.begin(), c.keys.end());
    std::string name = here.file("REGION28");
    std::string out;
    int code = exit_code_of([&] { resolve_input_file(run, out, name, "REGION28", ".???", std::nullopt, true); });
    EXPECT_EQ(code, c.code) << c.age_seconds;
    std::string warning = "Warning: " + here.file("REGION28.127") + " is older than 8 days.\nContinue? (Y/N) ";
    if (c.warned) {
      // rfind from position 0 can match only at the start, so the warning must be the first thing
      // printed.
      EXPECT_EQ(fresh.console.rfind(warning, 0), 0u) << fresh.console;
      // Both sides must agree: the abort text appears exactly when the run ended with 97.
      EXPECT_EQ(fresh.console.find("User abort or timeout.\nTorvex aborted.\n") != std::string::npos, c.code == 97);
    } else {
      EXPECT_EQ(fresh.console, "") << c.age_seconds;
    }
    // The name is filled in before the question is asked, so it holds the file found even after an
    // abort.
    EXPECT_EQ(name, here.file("REGION28.127"));
  }
}

TEST_F(ResolveFixture, AgeCheckOfAnUnreadableFileEndsWithFourteen) {
  std::string missing = dir.file("REGION28.127");
  EXPECT_EQ(exit_code_of([&] { check_file_age(ctx, missing); }), 14);
  EXPECT_EQ(platform.console, "Error reading nodelist segment: " + missing + "\nTorvex aborted.\n");
}

// A missing first file counts as older, -1, whether or not the second exists. A missing second
// file ends the run with 14, but only when the first one is there.
TEST_F(ResolveFixture, CompareFileTimes) {
  struct Case {
    bool a_exists;
    bool b_exists;
    int64_t a_time;
    int64_t b_time;
    int result;  // 14: the run ends with that problem
  } cases[] = {
      {true, true, may(2), may(3), -1},
      {true, true, may(3), may(3), 0},
      {true, true, may(3, 13), may(3), 1},
      {false, true, 0, may(3), -1},
      {false, false, 0, 0, -1},
      {true, false, may(3), 0, 14},
  };
  for (const Case& c : cases) {
    FakePlatform fresh;
    RunContext run(fresh);
    TempDir here;
    if (c.a_exists) make_files(here, {{"SEG.STL", c.a_time}});
    if (c.b_exists) make_files(here, {{"SEG.FU", c.b_time}});
    // This stays 0 when the comparison throws, which is why the result is compared only after a
    // normal return.
    int result = 0;
    int code = exit_code_of([&] { result = compare_file_times(run, here.file("SEG.STL"), here.file("SEG.FU")); });
    if (c.result == 14) {
      EXPECT_EQ(code, 14);
      EXPECT_EQ(fresh.console, "Error reading nodelist segment: " + here.file("SEG.FU") + "\nTorvex aborted.\n");
    } else {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(result, c.result) << c.a_time << " " << c.b_time;
      EXPECT_EQ(fresh.console, "");
    }
  }
}

}  // namespace
}  // namespace torvex::testing
