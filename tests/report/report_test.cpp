/*
 * Checks what report_problem, report_fatal and log_message leave behind in three places: the
 * console text, the log file and the returned LineFate. A fixture opens a real log in a temporary
 * directory under a fixed clock, so whole outputs can be compared byte for byte. The log is read
 * back after it has been closed, and a test that wants to go on logging must open it again. Fatal
 * problems come back as an exception carrying the exit code, and query mode routes the decision
 * through the edit window.
 */
#include "report/report.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "report/log.h"
#include "base/fatal.h"
#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// Members are destroyed in reverse order, so ctx goes before the directory that holds its log and
// before the platform it was built from.
struct ReportFixture : ::testing::Test {
  FakePlatform platform;
  TempDir dir;
  RunContext ctx{platform};

  void SetUp() override {
    // The single-digit hour is deliberate: the expected stamps show it padded with a space, as in
    // " 9:05:07".
    platform.set_time(2007, 10, 2, 9, 5, 7);
    ctx.settings.log_mode = 2;
    ctx.settings.log_file_name = dir.file("TORVEX.LOG");
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test compares a
    // log that was never opened.
    ASSERT_TRUE(open_log_file(ctx));
  }
  // Closes the log before reading, so that buffered lines are in the file. Messages logged after
  // this call need open_log_file again.
  std::string log() {
    close_log_file(ctx);
    return dir.read("TORVEX.LOG");
  }
};

// Caret column 4 counts from 1, so three spaces precede the caret and it stands under the x... of
// ",12x,Sys" counted that way. The caret line is logged as "#", the others as "?". The edit fields
// are filled in, but without query mode the line is simply dropped. The console ends lines with a
// bare newline, the log with CR and LF.
TEST_F(ReportFixture, PassTwoProblemGivesFourLogLines) {
  std::string line = ",12x,Sys";
  LineFate answer = report_problem(ctx, {.code = Problem::comma_required, .line_number = 12, .name = "SEG.LST", .echo_line = line,
                                    .caret_column = 4, .edit_buffer = &line, .edit_column = 4, .edit_limit = 255});
  EXPECT_EQ(answer, LineFate::drop);
  EXPECT_EQ(log(),
            "?  9:05:07  Line number 12 : Error: comma required.\r\n"
            "?  9:05:07  ,12x,Sys\r\n"
            "#  9:05:07     ^\r\n"
            "?  9:05:07  Offending line skipped\r\n");
  EXPECT_EQ(platform.console,
            "Line number 12 : Error: comma required.\n,12x,Sys\n   ^\nOffending line skipped\n");
}

// Every control character from a file shows as "?" on the console and in
// the log, one for one: the caret stays under its column. Line ends stay.
TEST_F(ReportFixture, ControlCharactersOfFilesShowAsQuestionMarks) {
  std::string controls;
  for (int code = 1; code < 32; ++code) {
    // The newline is left out because it ends a line and is not replaced. That leaves 30 codes,
    // and 127 makes 31.
    if (code != '\n') controls += static_cast<char>(code);
  }
  controls += '\x7f';
  const std::string shown(controls.size(), '?');
  std::string line = ",1," + controls + "x,Town";
  // The x follows ",1," and the 31 controls, so it stands in column 35, which is 31 + 4. The caret
  // needs 34 spaces before it, and that holds only if every control is replaced by exactly one
  // character.
  report_problem(ctx, {.code = Problem::keyword_invalid, .line_number = 4, .name = "SEG.LST",
                       .detail = "Garbage" + controls, .echo_line = line,
                       .caret_column = static_cast<int>(controls.size()) + 4});
  const std::string caret = std::string(controls.size() + 3, ' ') + "^";
  EXPECT_EQ(platform.console, "Line number 4 : Line rejected, keyword unvalid: Garbage" + shown + "\n,1," + shown +
                                  "x,Town\n" + caret + "\n");
  EXPECT_EQ(line, ",1," + controls + "x,Town") << "the caller's line keeps its bytes";
  EXPECT_EQ(log(), "?  9:05:07  Line number 4 : Line rejected, keyword unvalid: Garbage" + shown + "\r\n" +
                       "?  9:05:07  ,1," + shown + "x,Town\r\n#  9:05:07  " + caret + "\r\n");
}

// Messages of one second share the stamp's time of day; the next second, or
// a clock set back, gives its own.
TEST_F(ReportFixture, StampFollowsTheClock) {
  log_message(ctx, "a\n", kLevelInfo);
  platform.clock_ms += 999;
  log_message(ctx, "b\n", kLevelNotable);
  platform.clock_ms += 1;
  log_message(ctx, "c\n", kLevelProblem);
  platform.set_time(2007, 10, 2, 23, 59, 59);
  log_message(ctx, "d\n", kLevelInfo);
  platform.set_time(2007, 10, 2, 9, 5, 8);
  log_message(ctx, "e\n", kLevelInfo);
  EXPECT_EQ(log(),
            "#  9:05:07  a\r\n"
            "!  9:05:07  b\r\n"
            "?  9:05:08  c\r\n"
            "# 23:59:59  d\r\n"
            "#  9:05:08  e\r\n");
}

TEST_F(ReportFixture, LayoutAndReactions) {
  struct Case {
    const char* what;
    // Fields not named keep their defaults. Without a line number neither the prefix nor the echo
    // line appears, even though the first case supplies one; caret column 0 gives an echo without
    // a caret, and 1 puts the caret at the very start.
    ProblemArgs args;
    // Decides the fate of a suspect character: with 2 the line is kept, with -2 it is dropped.
    // Whenever the answer is drop, the console text ends with "Offending line skipped".
    int suspect_mode;
    LineFate answer;
    std::string console;
  } cases[] = {
      {"no line number: no prefix, no echo", {.code = Problem::node_rejected, .detail = "2:280/1.5", .echo_line = ",5"}, 2, LineFate::keep,
       "Warning: Nodenumber rejected : 2:280/1.5\n"},
      {"caret column 1", {.code = Problem::invalid_keyword, .line_number = 3, .detail = "Hold", .echo_line = "Hold,3", .caret_column = 1},
       2, LineFate::keep, "Line number 3 : Invalid keyword removed: Hold\nHold,3\n^\n"},
      {"empty name", {.code = Problem::name_rejected, .line_number = 5, .detail = "", .echo_line = ",1", .caret_column = 0}, 2, LineFate::drop,
       "Line number 5 : Warning: Empty Name rejected : \n,1\nOffending line skipped\n"},
      {"header file missing is kept", {.code = Problem::comment_file_missing, .detail = "X.H"}, 2, LineFate::keep, "Header/trailer file not found: X.H\n"},
      {"suspect character kept", {.code = Problem::suspect_character, .line_number = 1, .detail = " 'x'."}, 2, LineFate::keep,
       "Line number 1 : Warning: Suspect character 'x'.\n"},
      {"suspect character skipped", {.code = Problem::suspect_character, .line_number = 1, .detail = " 'x'."}, -2, LineFate::drop,
       "Line number 1 : Warning: Suspect character 'x'.\nOffending line skipped\n"},
      {"one-word name skipped", {.code = Problem::one_word_name, .line_number = 2, .detail = "Joe"}, 2, LineFate::drop,
       "Line number 2 : Sysop name is one word only: Joe\nOffending line skipped\n"},
      {"one-word name warned", {.code = Problem::one_word_name_warning, .line_number = 2, .detail = "Joe"}, 2, LineFate::keep,
       "Line number 2 : Warning: Sysop name is one word only: Joe\n"},
      {"default zone", {.code = Problem::default_zone, .line_number = 4}, 2, LineFate::keep, "Line number 4 : Warning: default ZONE (2) used.\n"},
      {"redundant flag names the flag", {.code = Problem::redundant_flag, .line_number = 4, .name = "V32", .detail = "V34"}, 2, LineFate::keep,
       "Line number 4 : Redundant flag V32 removed due to V34\n"},
      {"erroneous flag", {.code = Problem::erroneous_flag, .line_number = 4, .name = "V32T", .detail = "V32B"}, 2, LineFate::keep,
       "Line number 4 : Erroneus flag V32T replaced by V32B\n"},
      {"faulty boss line", {.code = Problem::faulty_boss_line, .line_number = 7}, 2, LineFate::keep,
       "Line number 7 : Faulty BOSS line, all his points skipped.\n"},
      {"boss without points skipped", {.code = Problem::boss_without_points, .line_number = 9, .detail = "2:280/1"}, 2, LineFate::drop,
       "Line number 9 : Warning: Boss without points : 2:280/1\nOffending line skipped\n"},
  };
  for (const Case& c : cases) {
    // The cases share one console, so it is emptied to compare the output of this problem alone.
    platform.console.clear();
    ctx.settings.suspect_character_mode = static_cast<int16_t>(c.suspect_mode);
    EXPECT_EQ(report_problem(ctx, c.args), c.answer) << c.what;
    EXPECT_EQ(platform.console, c.console) << c.what;
  }
}

TEST_F(ReportFixture, FatalProblemEndsWithAbortedAndClosesTheLog) {
  // Turns off the wait for a key before the abort, which this test does not script.
  ctx.settings.abort_pause = false;
  try {
    report_fatal(ctx, {.code = Problem::converter_failed, .number = -1});
    // Reached only if report_fatal returns, which it must not do: callers rely on the exception to
    // leave.
    FAIL() << "no FatalExit";
  } catch (const FatalExit& fatal) {
    EXPECT_EQ(fatal.code, 96);
  }
  // The log must be closed before the exception leaves report_fatal, so the file is read directly
  // here and not through log().
  EXPECT_EQ(ctx.log.file, nullptr);
  EXPECT_EQ(strip_log_stamps(dir.read("TORVEX.LOG")), "? Error -1 calling PcMerge.\r\n? Torvex aborted.\r\n");
}

TEST_F(ReportFixture, AbortPauseWaitsOnlyForCodesSixteenToTwenty) {
  // 15 and 21 are the neighbours just outside the range that pauses, 16 its lower end and 18 a
  // value inside. Each number must belong to a known problem, as the optional is dereferenced
  // unchecked.
  for (int code : {15, 16, 18, 21}) {
    platform.console.clear();
    try {
      report_fatal(ctx, {.code = *problem_of_code(code)});
    } catch (const FatalExit& fatal) {
      EXPECT_EQ(fatal.code, code);
    }
    bool paused = platform.console.find("Press any key to abort.\n") != std::string::npos;
    EXPECT_EQ(paused, code >= 16 && code <= 20) << code;
  }
}

// ESC drops the line yet leaves the typed X in the caller's buffer. ENTER after any other key
// counts as edited, even when only the cursor moved and the text is unchanged; ENTER alone keeps
// the line. The last log line records the operator's choice in place of "Offending line skipped".
TEST_F(ReportFixture, QueryModeLeavesTheLineToTheOperator) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    LineFate answer;
    std::string buffer;
    std::string last_log_line;
  } cases[] = {
      {"ESC rejects", {'X', kKeyEscape}, LineFate::drop, "X,12x,Sys", "# Line rejected by operator"},
      {"ENTER after a change", {kKeyDelete, kKeyEnter}, LineFate::edited, "12x,Sys", "# Line edited: 12x,Sys"},
      {"ENTER after a move only", {kKeyEnd, kKeyEnter}, LineFate::edited, ",12x,Sys", "# Line edited: ,12x,Sys"},
      {"ENTER at once", {kKeyEnter}, LineFate::keep, ",12x,Sys", "# Line accepted by operator"},
  };
  ctx.settings.query_mode = true;
  platform.screen = true;
  for (const Case& c : cases) {
    close_log_file(ctx);
    // Reopening in this log mode starts an empty file, which the comparison of the complete log
    // below depends on.
    ASSERT_TRUE(open_log_file(ctx));
    std::string line = ",12x,Sys";
    std::string title_row, message_row;
    // Refers to the strings of this round, so it is set again for each case. It runs for every
    // key, and the rows of the last key remain.
    platform.on_read_key = [&] {
      // Index 7 is column 8, where the title with its spaces begins; in the next row index 6 is
      // column 7, the start of the message. The message has 39 characters, so the fortieth is a
      // blank that proves nothing follows it.
      title_row = platform.screen_row(6).substr(7, 9);
      message_row = platform.screen_row(7).substr(6, 40);
    };
    platform.keys.assign(c.keys.begin(), c.keys.end());
    LineFate answer = report_problem(ctx, {.code = Problem::comma_required, .line_number = 12, .name = "SEG.LST", .echo_line = line,
                                      .caret_column = 1, .edit_buffer = &line, .edit_column = 1, .edit_limit = 255});
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(line, c.buffer) << c.what;
    EXPECT_EQ(title_row, " SEG.LST ") << c.what;
    EXPECT_EQ(message_row, "Line number 12 : Error: comma required. ") << c.what;
    EXPECT_EQ(strip_log_stamps(log()), "? Line number 12 : Error: comma required.\r\n? ,12x,Sys\r\n# ^\r\n" +
                                           c.last_log_line + "\r\n")
        << c.what;
  }
}

}  // namespace
}  // namespace torvex::testing
