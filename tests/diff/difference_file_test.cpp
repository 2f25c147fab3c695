/*
 * Compares difference files byte for byte with expected commands and applies them to the old list
 * to show that the new one comes back. The fixture writes both lists and runs the difference step;
 * expected text is built with line feeds and turned into CR LF for the comparison. Other tests
 * cover the progress text on the console and in the log, and a write that fails midway.
 */
#include "diff/difference_file.h"

#include <gtest/gtest.h>

#include "diff/diff_fixture.h"
#include "diff/diff_oracle.h"
#include "report/log.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

using Lines = std::vector<std::string>;

// The four lines that replace the old header line by the new one.
std::string header_lines(DiffFixture& f) {
  // The old header comes first because an applier compares it with the old list; D1 then drops it
  // and A1 adds the new one. The split lines keep their line feeds, so none is added here.
  return split_lines(f.list_text("P28-LIST.271"))[0] + "D1\nA1\n" + split_lines(f.list_text("P28-LIST.278"))[0];
}

struct CommandCase {
  const char* what;
  Lines old_body;
  Lines new_body;
  std::string commands;  // after the header lines
};

// C copies, D deletes and A adds that many lines. Old lines left after the last command are
// dropped, so {a, b, c, d} to {a, b} is just C2, without a D2. Blocks of equal length may end at a
// ';' in the same place: X1 X2 ; against Y1 Y2 ; finishes with C1, but against Y1 ; the ';' is
// written again under A2.
const CommandCase kCommandCases[] = {
    {"only the header line differs", {"a", "b", "c"}, {"a", "b", "c"}, "C3\n"},
    {"a line changed in the middle", {"a", "b", "c", "d", "e"}, {"a", "b", "X", "d", "e"}, "C2\nD1\nA1\nX\nC2\n"},
    {"a line inserted", {"a", "b", "c", "d"}, {"a", "b", "X", "c", "d"}, "C2\nA1\nX\nC2\n"},
    {"a line removed", {"a", "b", "c", "d"}, {"a", "b", "d"}, "C2\nD1\nC1\n"},
    {"the last line changed", {"a", "b", "c"}, {"a", "b", "X"}, "C2\nD1\nA1\nX\n"},
    {"lines appended", {"a", "b"}, {"a", "b", "X", "Y"}, "C2\nA2\nX\nY\n"},
    {"lines removed from the end", {"a", "b", "c", "d"}, {"a", "b"}, "C2\n"},
    {"the first line of the body changed", {"a", "b"}, {"X", "b"}, "D1\nA1\nX\nC1\n"},
    {"an empty body gets lines", {}, {"a", "b"}, "A2\na\nb\n"},
    {"a body emptied", {"a", "b"}, {}, ""},
    {"a block before a ';' pair ends before it", {"X", ";", "a"}, {"Y", ";", "a"}, "D1\nA1\nY\nC2\n"},
    {"a ';S' pair is not left out of the block", {"X", ";S", "a"}, {"Y", ";S", "a"}, "D2\nA2\nY\n;S\nC1\n"},
    {"a bare ';S' line is no anchor", {"X", ";S", "a"}, {";S", "a"}, "D2\nA1\n;S\nC1\n"},
    {"a bare ';' line is no anchor", {"a", ";", "b"}, {";", "c", "a", ";", "b"}, "A2\n;\nc\nC3\n"},
    {"a changed block at the end before a ';' pair", {",1,X", ";"}, {",1,Y", ";"}, "D1\nA1\n,1,Y\nC1\n"},
    {"the same with longer blocks", {"a", "X1", "X2", ";"}, {"a", "Y1", "Y2", ";"}, "C1\nD2\nA2\nY1\nY2\nC1\n"},
    {"the new list ends in a block before its ';'", {"a", "X1", "X2", ";"}, {"a", "Y1", ";"}, "C1\nA2\nY1\n;\n"},
    {"the new list ends in a block, the old goes on", {"a", "X1", "X2", "X3"}, {"a", "Y1"}, "C1\nA1\nY1\n"},
    {"a replaced line found again further on", {"a", "b", "c"}, {"b", "c", "a"}, "D1\nC2\nA1\na\n"},
};

TEST_F(DiffFixture, CommandsForHandMadeLists) {
  for (const CommandCase& c : kCommandCases) {
    SCOPED_TRACE(c.what);
    write_lists(c.old_body, c.new_body);
    ASSERT_EQ(run_diff(), 0);
    std::string expected = header_lines(*this) + c.commands;
    EXPECT_EQ(diff_bytes(), to_crlf(expected));
    // The comparison above pins the choice of commands; applying them shows separately that they
    // rebuild the new list.
    ApplyResult applied = apply_nodediff(list_text("P28-LIST.271"), diff_bytes());
    ASSERT_TRUE(applied.ok) << applied.error;
    EXPECT_EQ(applied.text, list_text("P28-LIST.278"));
    EXPECT_TRUE(header_checksum_matches(applied.text));
  }
}

// The same header and body give the same checksum, so the lists are identical, yet D1 and A1 still
// come before the C2.
TEST_F(DiffFixture, EqualHeaderLinesAreStillReplaced) {
  dir.write("P28-LIST.271", make_list_bytes(kNewHeader, {"a", "b"}));
  dir.write("P28-LIST.278", make_list_bytes(kNewHeader, {"a", "b"}));
  ASSERT_EQ(run_diff(), 0);
  std::string header = split_lines(list_text("P28-LIST.278"))[0];
  EXPECT_EQ(diff_bytes(), to_crlf(header + "D1\nA1\n" + header + "C2\n"));
}

// Tabs, double and trailing blanks and a line of 1000 characters must come out unchanged, or the
// rebuilt list would no longer match its header checksum.
TEST_F(DiffFixture, AddedLinesAreWrittenAsRead) {
  std::string long_line(1000, 'x');
  write_lists({"a", "b"}, {"a", "\tTab  and blanks ", long_line, "b"});
  ASSERT_EQ(run_diff(), 0);
  EXPECT_EQ(diff_bytes(), to_crlf(header_lines(*this) + "C1\nA2\n\tTab  and blanks \n" + long_line + "\nC1\n"));
}

TEST_F(DiffFixture, LogsTheNamesOfTheThreeFiles) {
  write_lists({"a"}, {"b"});
  ASSERT_EQ(run_diff(), 0);
  EXPECT_EQ(platform.console, "Creating difference file " + dir.file("P28-DIFF.278") + "\nfrom " +
                                  dir.file("P28-LIST.271") + " and " + dir.file("P28-LIST.278") + "\n");
}

TEST_F(DiffFixture, ProgressGoesIntoTheLog) {
  write_lists({"a"}, {"b"});
  ctx.settings.log_mode = 2;
  ctx.settings.log_file_name = dir.file("TORVEX.LOG");
  ASSERT_TRUE(open_log_file(ctx));
  ASSERT_EQ(run_diff(), 0);
  close_log_file(ctx);
  // Each console line has its own "# " prefix in the log; the stamps are stripped because they
  // would differ from run to run.
  EXPECT_EQ(strip_log_stamps(dir.read("TORVEX.LOG")),
            "# Creating difference file " + dir.file("P28-DIFF.278") + "\r\n# from " + dir.file("P28-LIST.271") +
                " and " + dir.file("P28-LIST.278") + "\r\n");
}

// Output goes to the working name ending in $78 first, so a failure there leaves the file of the
// last run untouched. The message still gives the final name.
TEST_F(DiffFixture, FailedWriteOfTheDifferenceFileEndsTheRun) {
  write_lists({"a", "b", "c"}, {"a", "x", "c"});
  dir.write("P28-DIFF.278", "last run's difference file\r\n");
  platform.fail_writes_suffix = "P28-DIFF.$78";
  platform.fail_writes_after = 10;
  EXPECT_EQ(run_diff(), 10);
  EXPECT_NE(platform.console.find("Can't open output file: " + dir.file("P28-DIFF.278") + "\nTorvex aborted.\n"),
            std::string::npos)
      << platform.console;
  // A cut difference file never stands under the final name.
  EXPECT_EQ(dir.read("P28-DIFF.278"), "last run's difference file\r\n");
  EXPECT_FALSE(dir.exists("P28-DIFF.$78"));
}

}  // namespace
}  // namespace torvex::testing
