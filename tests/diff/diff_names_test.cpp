/*
 * Checks how the names for a difference run are chosen, by direct calls to has_numeric_extension
 * and choose_difference_names and by runs of the whole generator. The new list's numeric extension
 * completes the difference file's name, and in diff-only mode the old list's extension is derived
 * from it by going back seven days. Outside that mode the old list's name comes from the run
 * context. The tests change the context that SetUp filled, then look at the names, the console or
 * the files.
 */
#include "diff/diff_names.h"

#include <gtest/gtest.h>

#include "diff/diff_fixture.h"
#include "diff/diff_oracle.h"
#include "diff/difference_file.h"

namespace torvex::testing {
namespace {

// Four digits pass as well as three, two do not, and a dot in a directory name does not start an
// extension.
TEST(NumericExtension, ThreeDigitsAfterTheDot) {
  struct Case {
    const char* path;
    bool numeric;
  } cases[] = {
      {"P28-LIST.278", true}, {"dir/P28-LIST.005", true}, {"P28-LIST.1000", true}, {"P28-LIST.LST", false},
      {"P28-LIST.27", false}, {"P28-LIST", false},        {"dir.278/LIST", false}, {"P28-LIST.2A8", false},
  };
  for (const Case& c : cases) EXPECT_EQ(has_numeric_extension(c.path), c.numeric) << c.path;
}

// A list without a usable number is no fatal problem: the run prints one message, returns 0 and
// creates no file.
TEST_F(DiffFixture, NoDifferenceFileWithoutNumberedLists) {
  struct Case {
    const char* what;
    std::string pointlist;
    std::string old_list;
    std::string console;
  } cases[] = {
      {"new list not numbered", dir.file("P28-LIST.LST"), dir.file("P28-LIST.271"),
       dir.file("P28-LIST.LST") + " has non-nummeric extension, can't make diff file.\n"},
      {"no old list", dir.file("P28-LIST.278"), "", "Can't find old list to make diff file, sorry.\n"},
      {"old list not numbered", dir.file("P28-LIST.278"), dir.file("P28-LIST.BAK"),
       "Can't find old list to make diff file, sorry.\n"},
  };
  write_lists({"a"}, {"b"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.console.clear();
    ctx.settings.pointlist_name = c.pointlist;
    ctx.list.old_list_name = c.old_list;
    // Opened afresh for each case, so that the last check shows whether the run left the phone
    // list alone.
    ctx.list.phone_file = TextFile::open(platform, dir.file("P28-LIST.FON"), OpenMode::write);
    EXPECT_EQ(run_diff(), 0);
    EXPECT_EQ(platform.console, c.console);
    EXPECT_FALSE(dir.exists("P28-DIFF.278"));
    EXPECT_TRUE(ctx.list.phone_file) << "the phone list stays open";
  }
}

TEST_F(DiffFixture, DifferenceFileName) {
  struct Case {
    std::string setting;
    std::string completed;
  } cases[] = {
      {"", "P28-DIFF.278"},
      {"P28-DIFF", "P28-DIFF.278"},
      {"OUT.DIF", "OUT.DIF"},
      {dir.file("sub.d/NODEDIFF"), dir.file("sub.d/NODEDIFF.278")},
  };
  ScopedWorkingDirectory inside(dir.path());
  for (const Case& c : cases) {
    // Set again on each round because the call writes the completed name back into this setting,
    // as the last check of the loop expects.
    ctx.settings.difference_file_name = c.setting;
    std::optional<DifferenceNames> names = choose_difference_names(ctx, ctx.list.old_list_name);
    ASSERT_TRUE(names) << c.setting;
    EXPECT_EQ(names->difference_file, c.completed);
    EXPECT_EQ(ctx.settings.difference_file_name, c.completed);
  }
}

TEST_F(DiffFixture, DefaultNameInTheWorkingDirectory) {
  write_lists({"a"}, {"b"});
  ctx.settings.difference_file_name.clear();
  // The default name carries no directory, so the file lands in the working directory, which has
  // to be the temporary one for the check below.
  ScopedWorkingDirectory inside(dir.path());
  ASSERT_EQ(run_diff(), 0);
  EXPECT_TRUE(dir.exists("P28-DIFF.278"));
}

// Day 278 gives 271. When seven days reach back past day 1, the length of the year before the
// clock's year is added: 5 - 7 + 365 = 363 in 2008, and 5 - 7 + 366 = 364 in 2009.
TEST_F(DiffFixture, DiffOnlyModeComparesWithTheListOfAWeekBefore) {
  struct Case {
    int year, month, day;
    const char* new_extension;
    const char* old_extension;
  } cases[] = {
      {2007, 10, 2, ".278", ".271"},
      {2007, 10, 2, ".008", ".001"},
      {2008, 1, 4, ".005", ".363"},  // 2007 has 365 days
      {2009, 1, 2, ".005", ".364"},  // 2008 has 366
      {2009, 1, 2, ".001", ".360"},
  };
  ctx.settings.diff_only_mode = true;
  ctx.list.old_list_name.clear();
  for (const Case& c : cases) {
    platform.set_time(c.year, c.month, c.day);
    ctx.settings.pointlist_name = dir.file(std::string("P28-LIST") + c.new_extension);
    std::optional<DifferenceNames> names = choose_difference_names(ctx, ctx.list.old_list_name);
    ASSERT_TRUE(names) << c.new_extension;
    EXPECT_EQ(names->old_list, dir.file(std::string("P28-LIST") + c.old_extension)) << c.year;
    EXPECT_EQ(names->new_list, ctx.settings.pointlist_name);
  }
}

TEST_F(DiffFixture, DiffOnlyModeAcrossTheYearEnd) {
  platform.set_time(2008, 1, 4);
  ctx.settings.diff_only_mode = true;
  ctx.list.old_list_name = dir.file("P28-LIST.278");  // ignored in this mode
  ctx.settings.pointlist_name = dir.file("P28-LIST.005");
  ctx.settings.difference_file_name = dir.file("P28-DIFF");
  dir.write("P28-LIST.363", make_list_bytes(kOldHeader, {"a", "b"}));
  dir.write("P28-LIST.005", make_list_bytes(kNewHeader, {"a", "c"}));
  ASSERT_EQ(run_diff(), 0);
  // The message names the lists actually compared, which shows that the 278 list set above was
  // passed over for the one numbered 363.
  EXPECT_NE(platform.console.find("from " + dir.file("P28-LIST.363") + " and " + dir.file("P28-LIST.005")),
            std::string::npos)
      << platform.console;
  ApplyResult applied = apply_nodediff(list_text("P28-LIST.363"), dir.read("P28-DIFF.005"));
  ASSERT_TRUE(applied.ok) << applied.error;
  EXPECT_EQ(applied.text, list_text("P28-LIST.005"));
}

}  // namespace
}  // namespace torvex::testing
