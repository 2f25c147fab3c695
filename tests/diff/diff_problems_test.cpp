/*
 * Checks where writing a difference file fails or reaches its limits: files that will not open
 * (exit code 22), too little free memory (99) and too many differing lines in a row (98). The
 * fixture turns free memory into a window of slots, writes the lists and runs the difference step.
 * It lives for a whole test, so the loops reset the lists and the console before each run.
 */
#include <gtest/gtest.h>

#include "diff/diff_fixture.h"
#include "diff/diff_oracle.h"
#include "diff/diff_window.h"
#include "diff/difference_file.h"

namespace torvex::testing {
namespace {

using Lines = std::vector<std::string>;

// Counts from 1: numbered("a", 3) gives a1, a2, a3. Blocks with different stems share no line, so
// they cannot match by accident.
Lines numbered(const std::string& stem, int count) {
  Lines lines;
  for (int i = 1; i <= count; ++i) lines.push_back(stem + std::to_string(i));
  return lines;
}

Lines joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(DiffFixture, FileThatCannotBeOpened) {
  struct Case {
    const char* what;
    bool old_exists, new_exists;
    std::string diff_name;
    std::string reported;
  } cases[] = {
      {"old list missing", false, true, dir.file("P28-DIFF"), dir.file("P28-LIST.271")},
      {"new list missing", true, false, dir.file("P28-DIFF"), dir.file("P28-LIST.278")},
      {"difference file in no directory", true, true, dir.file("none/P28-DIFF"), dir.file("none/P28-DIFF.278")},
      {"all three: the last is named", false, false, dir.file("none/P28-DIFF"), dir.file("none/P28-DIFF.278")},
      {"both lists: the new one is named", false, false, dir.file("P28-DIFF"), dir.file("P28-LIST.278")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A list left by the case before would hide a missing one, so both are removed first; remove
    // accepts a file that is not there.
    std::filesystem::remove(dir.file("P28-LIST.271"));
    std::filesystem::remove(dir.file("P28-LIST.278"));
    if (c.old_exists) dir.write("P28-LIST.271", make_list_bytes(kOldHeader, {"a"}));
    if (c.new_exists) dir.write("P28-LIST.278", make_list_bytes(kNewHeader, {"b"}));
    ctx.settings.difference_file_name = c.diff_name;
    platform.console.clear();
    EXPECT_EQ(run_diff(), 22);
    EXPECT_EQ(platform.console, "Error opening file: " + c.reported + "\nTorvex aborted.\n");
  }
}

// A slot takes 518 bytes after the first 5000, rounded down: 5518 gives 518 / 518 = 1, 5517 gives
// 0. Below 5000 the unsigned subtraction must not wrap round. The last row counts 2^40 bytes as
// 0xFFFFFFFF, so the result fits 32 bits.
TEST(DifferenceWindowSize, FromTheFreeMemory) {
  struct Case {
    uint64_t free_memory;
    uint32_t slots;
  } cases[] = {
      {0, 0},
      {4999, 0},
      {5000, 0},
      {5517, 0},
      {5518, 1},
      {5000 + 518 * 20, 20},
      {5000 + 518 * 20 - 1, 19},
      {200000000, 386090},
      {uint64_t{1} << 40, (0xFFFFFFFFu - 5000) / 518},
  };
  for (const Case& c : cases) EXPECT_EQ(difference_window_size(c.free_memory), c.slots) << c.free_memory;
}

// The first value, 15359 bytes, makes 19 slots, one short of the 20 that the next test runs with.
TEST_F(DiffFixture, WindowTooSmall) {
  for (uint64_t free_memory : {uint64_t{5000 + 518 * 20 - 1}, uint64_t{4000}, uint64_t{0}}) {
    write_lists({"a"}, {"b"});
    platform.free_memory_bytes = free_memory;
    platform.console.clear();
    EXPECT_EQ(run_diff(), 99) << free_memory;
    EXPECT_EQ(platform.console, "Not enough memory.\nTorvex aborted.\n");
  }
}

// With 20 slots, 19 deleted or inserted lines can still be bridged to the common lines behind
// them, 20 cannot. Appended lines have no common line behind them and reach the limit one sooner:
// 18 pass, 19 end with code 98.
TEST_F(DiffFixture, BlocksAtTheWindowLimit) {
  struct Case {
    const char* what;
    Lines old_body;
    Lines new_body;
    int exit_code;
    std::string commands;  // for a completed file, after the header lines
  } cases[] = {
      {"19 lines deleted in a row", joined({numbered("a", 5), numbered("d", 19), numbered("b", 30)}),
       joined({numbered("a", 5), numbered("b", 30)}), 0, "C5\nD19\nC30\n"},
      {"20 lines deleted in a row", joined({numbered("a", 5), numbered("d", 20), numbered("b", 30)}),
       joined({numbered("a", 5), numbered("b", 30)}), 98, ""},
      {"19 lines inserted in a row", joined({numbered("a", 5), numbered("b", 30)}),
       joined({numbered("a", 5), numbered("i", 19), numbered("b", 30)}), 0, ""},
      {"20 lines inserted in a row", joined({numbered("a", 5), numbered("b", 30)}),
       joined({numbered("a", 5), numbered("i", 20), numbered("b", 30)}), 98, ""},
      {"18 lines appended", numbered("a", 5), joined({numbered("a", 5), numbered("i", 18)}), 0, ""},
      {"19 lines appended", numbered("a", 5), joined({numbered("a", 5), numbered("i", 19)}), 98, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_window(20);
    write_lists(c.old_body, c.new_body);
    platform.console.clear();
    ASSERT_EQ(run_diff(), c.exit_code);
    std::string old_text = list_text("P28-LIST.271");
    std::string new_text = list_text("P28-LIST.278");
    if (c.exit_code == 98) {
      EXPECT_NE(platform.console.find("Files too different, can't complete diff file.\nTorvex aborted.\n"),
                std::string::npos);
      continue;
    }
    // Rows without commands are checked only by applying the file to the old list below.
    if (!c.commands.empty()) {
      EXPECT_EQ(diff_bytes(), to_crlf(split_lines(old_text)[0] + "D1\nA1\n" + split_lines(new_text)[0] + c.commands));
    }
    ApplyResult applied = apply_nodediff(old_text, diff_bytes());
    ASSERT_TRUE(applied.ok) << applied.error;
    EXPECT_EQ(applied.text, new_text);
  }
}

// A deleted block of 25 lines is more than 20 slots can bridge. Neither the final name nor the
// working name ending in $78 may remain.
TEST_F(DiffFixture, TooDifferentLeavesNoCutDifferenceFile) {
  set_window(20);
  write_lists(joined({numbered("a", 3), numbered("d", 25), numbered("b", 30)}),
              joined({numbered("a", 3), numbered("b", 30)}));
  ASSERT_EQ(run_diff(), 98);
  EXPECT_FALSE(dir.exists("P28-DIFF.278"));
  EXPECT_FALSE(dir.exists("P28-DIFF.$78"));
}

}  // namespace
}  // namespace torvex::testing
