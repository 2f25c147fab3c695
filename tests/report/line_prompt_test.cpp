// The line editor on a terminal that cannot place the cursor.
#include "report/line_prompt.h"

#include <gtest/gtest.h>

#include "report/operator.h"
#include "report/run_services.h"
#include "support/fake_platform.h"

namespace torvex::testing {
namespace {

TEST(LinePrompt, ShowsTheMessageThenTheLineWithACaretAfterEveryChange) {
  FakePlatform platform;
  platform.lines_only = true;
  RunServices ctx{platform};
  // The 0x84 byte stands at offset 10, so the cursor, starting at 9 on the "o", needs one step
  // right before Delete can take it.
  std::string text = "Point,1,Jo\x84rg_Doe";
  // Right moves the cursor, Up changes nothing, Delete takes the 0x84 byte.
  platform.keys = {kKeyRight, kKeyUp, kKeyDelete, kKeyEnter};
  EXPECT_EQ(edit_line(ctx, "SEG.LST", text, "Line number 2 : Suspect character", 9, 255), EditResult::edited);
  EXPECT_EQ(text, "Point,1,Jorg_Doe");
  // Three showings for four keys: the line as given, after Right and after Delete. Up and Enter
  // add none, and the file name passed in is not printed.
  EXPECT_EQ(platform.printed,
            "Line number 2 : Suspect character\n"
            "Edit line; press ENTER to accept, ESC to skip\n"
            "Point,1,Jo\x84rg_Doe\n         ^\n"
            "Point,1,Jo\x84rg_Doe\n          ^\n"
            "Point,1,Jorg_Doe\n          ^\n");
  // No window was drawn.
  EXPECT_EQ(platform.screen_row(8), std::string(FakePlatform::kColumns, ' '));
}

TEST(LinePrompt, ShowsTheFieldsCharactersOnly) {
  FakePlatform platform;
  platform.lines_only = true;
  RunServices ctx{platform};
  std::string text(100, 'x');
  platform.keys = {kKeyEnd, kKeyEscape};
  EXPECT_EQ(edit_line(ctx, std::nullopt, text, "m", 0, 255), EditResult::rejected);
  std::string shown(66, 'x');
  // The caret goes to column 66, just past the last character shown, though the text is 100 long.
  // Escape ends the edit without another showing.
  EXPECT_EQ(platform.printed, "m\nEdit line; press ENTER to accept, ESC to skip\n" + shown + "\n^\n" + shown + "\n" +
                                  std::string(66, ' ') + "^\n");
}

TEST(LinePrompt, ControlCharactersShowAsQuestionMarks) {
  FakePlatform platform;
  platform.lines_only = true;
  RunServices ctx{platform};
  std::string text = "G\x1b[2J\x07";
  platform.keys = {kKeyRight, kKeyEnter};
  EXPECT_EQ(edit_line(ctx, std::nullopt, text, "Line number 3 : unvalid: G\x1b[2J", 0, 255), EditResult::edited);
  // Only what is printed is masked; the accepted text keeps its control bytes. One question mark
  // stands for one byte, so the caret's column still matches the cursor.
  EXPECT_EQ(text, "G\x1b[2J\x07");
  EXPECT_EQ(platform.printed,
            "Line number 3 : unvalid: G?[2J\n"
            "Edit line; press ENTER to accept, ESC to skip\n"
            "G?[2J?\n^\n"
            "G?[2J?\n ^\n");
}

TEST(LinePrompt, NothingPrintedWhereAWindowIsDrawn) {
  FakePlatform platform;
  platform.screen = true;
  // Both flags are set, so this checks that screen takes precedence over lines_only.
  platform.lines_only = true;
  RunServices ctx{platform};
  std::string text = "abc";
  platform.keys = {'d', kKeyEnter};
  edit_line(ctx, std::nullopt, text, "m", 3, 255);
  EXPECT_EQ(platform.printed, "");
}

}  // namespace
}  // namespace torvex::testing
