/*
 * Drives edit_line and wait_for_key against a fake platform whose keys, clock, tones and screen
 * cells are plain data, so what an operator would see and hear can be compared exactly. A test
 * queues its keys, makes the call, then looks at the answer, the edited text and what the platform
 * recorded. The window tests hang a hook on the reading of keys and keep a picture of the screen
 * for each one. Waits are measured on the fake clock in milliseconds, which gives every tone an
 * exact start time. Insert mode lives in ctx and outlasts a call, so tests that share one ctx
 * between calls must mind it.
 */
#include "report/operator.h"

#include <gtest/gtest.h>

#include <vector>

#include "run/run_context.h"
#include "support/fake_platform.h"

namespace torvex::testing {
namespace {

// A text whose characters all differ by position, so a misplaced edit shows.
std::string numbered_text(size_t length) {
  std::string text;
  // The codes run from 48 ('0') to 122 ('z') and start over after 75 places, so position 75 holds
  // '0' again. None of them is a control character, so the window shows them unchanged.
  for (size_t i = 0; i < length; ++i) text += static_cast<char>('0' + i % 75);
  return text;
}

// Each character becomes one key with its own code. Meant for plain ASCII: where char is signed, a
// byte above 127 would become a negative key.
std::vector<int> typed(std::string_view characters) { return {characters.begin(), characters.end()}; }

std::vector<int> repeated(int key, size_t count) { return std::vector<int>(count, key); }

// Takes a by value and extends that copy, so neither operand changes. It must stay in this
// namespace: argument-dependent lookup for std::vector<int> would not search here, but ordinary
// lookup from the tests does.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// GoogleTest builds a new fixture for each test, so clock, tones, keys and insert mode start
// fresh. platform must stay declared before ctx, which is constructed from it.
struct OperatorFixture : ::testing::Test {
  FakePlatform platform;
  RunContext ctx{platform};

  // Moves the clock on to the start of the next second, where the waits count from.
  void next_whole_second() { platform.clock_ms = (platform.clock_ms / 1000 + 1) * 1000; }

  // Replaces whatever was still queued, so keys left by an earlier call cannot leak into the next
  // one.
  void script(const std::vector<int>& keys) { platform.keys.assign(keys.begin(), keys.end()); }
};

using EditLine = OperatorFixture;

// The answer depends on the keys and not on the text: 0 when ENTER is the first key, 1 when any
// key came before ENTER, even one that changed nothing, and -1 for ESC or when the keys run out.
// Changes made before ESC stay in the text, so a caller cannot take -1 to mean an untouched
// string.
TEST_F(EditLine, KeysEditTheTextAndGiveTheAnswer) {
  // Longer than the cursor can travel, which is offsets 0 to 66. At 66 typing replaces even in
  // insert mode: from offset 60, "abcdefghij" inserts a to f at 60 to 65, then g, h, i and j each
  // overwrite offset 66, so j remains and the text has grown by 6.
  const std::string long_text = numbered_text(120);
  // Exactly as long as the limit of its case, so the very first insertion is already refused.
  const std::string full37 = numbered_text(37);
  struct Case {
    const char* what;
    std::string text;
    // Zero-based offset at which editing starts. Values out of range are pulled in: -5 becomes 0,
    // and 10 in "ab" becomes 2.
    int cursor;
    // The greatest length that typing may give the text. With "ab" and limit 3, overwriting at the
    // end appends c, and d is then dropped.
    int limit;
    bool insert_mode;
    std::vector<int> keys;
    int answer;
    std::string edited;
  } cases[] = {
      {"ENTER at once", "abc", 0, 255, true, {kKeyEnter}, 0, "abc"},
      {"Home then ENTER", "abc", 2, 255, true, {kKeyHome, kKeyEnter}, 1, "abc"},
      {"ESC after typing keeps the changes", "abc", 3, 255, true, {'d', kKeyEscape}, -1, "abcd"},
      {"ESC at once", "abc", 0, 255, true, {kKeyEscape}, -1, "abc"},
      {"no key can come: as ESC", "abc", 0, 255, true, {}, -1, "abc"},
      {"typing, then the keys run out", "abc", 3, 255, true, {'x'}, -1, "abcx"},
      {"insert at the cursor", "abcd", 2, 255, true, typed("XY") + std::vector<int>{kKeyEnter}, 1, "abXYcd"},
      {"overwrite at the cursor", "abcd", 1, 255, false, typed("XY") + std::vector<int>{kKeyEnter}, 1, "aXYd"},
      {"overwrite appends up to the limit", "ab", 2, 3, false, typed("cd") + std::vector<int>{kKeyEnter}, 1, "abc"},
      // At the limit nothing goes in, the cursor walks to 37: Backspace then takes the last character.
      {"limit 37 reached in insert mode", full37, 0, 37, true,
       repeated('x', 40) + std::vector<int>{kKeyBackspace, kKeyEnter}, 1, full37.substr(0, 36)},
      {"Right stops at 66", long_text, 0, 255, true,
       repeated(kKeyRight, 100) + typed("X") + std::vector<int>{kKeyEnter}, 1,
       long_text.substr(0, 66) + "X" + long_text.substr(67)},
      {"typing stops at 66", long_text, 60, 255, true, typed("abcdefghij") + std::vector<int>{kKeyEnter}, 1,
       long_text.substr(0, 60) + "abcdefj" + long_text.substr(61)},
      {"End stops at 66", long_text, 0, 255, true, std::vector<int>{kKeyEnd, 'X', kKeyEnter}, 1,
       long_text.substr(0, 66) + "X" + long_text.substr(67)},
      {"Backspace at 0 only marks", "abc", 0, 255, true, {kKeyBackspace, kKeyEnter}, 1, "abc"},
      {"Backspace deletes left", "abcd", 2, 255, true, {kKeyBackspace, kKeyEnter}, 1, "acd"},
      {"Delete deletes under the cursor", "abcd", 1, 255, true, {kKeyDelete, kKeyEnter}, 1, "acd"},
      {"Delete at the end", "ab", 2, 255, true, {kKeyDelete, kKeyEnter}, 1, "ab"},
      {"Left twice", "abc", 3, 255, true, {kKeyLeft, kKeyLeft, 'X', kKeyEnter}, 1, "aXbc"},
      {"Left at 0", "abc", 0, 255, true, {kKeyLeft, 'X', kKeyEnter}, 1, "Xabc"},
      {"Right at the end", "abc", 3, 255, true, {kKeyRight, 'X', kKeyEnter}, 1, "abcX"},
      {"Home and End", "abc", 1, 255, true, {kKeyHome, 'X', kKeyEnd, 'Y', kKeyEnter}, 1, "XabcY"},
      {"Insert toggles to overwrite", "abc", 0, 255, true, {kKeyInsert, 'X', kKeyEnter}, 1, "Xbc"},
      {"Insert toggles to insert", "abc", 0, 255, false, {kKeyInsert, 'X', kKeyEnter}, 1, "Xabc"},
      {"negative cursor is 0", "abc", -5, 255, true, {'X', kKeyEnter}, 1, "Xabc"},
      {"cursor past the end is the end", "ab", 10, 255, true, {'X', kKeyEnter}, 1, "abX"},
      {"unknown keys change nothing", "abc", 1, 255, true, {kKeyUp, 9, 200, kKeyEnter}, 1, "abc"},
  };
  for (const Case& c : cases) {
    // edit_line changes the string in place, so each case works on a copy of its constant text.
    std::string text = c.text;
    // Set for every case, because the two cases that press Insert leave the mode toggled in ctx.
    ctx.operator_state.insert_mode = c.insert_mode;
    script(c.keys);
    EXPECT_EQ(static_cast<int>(edit_line(ctx, "SEG.LST", text, "message", c.cursor, c.limit)), c.answer) << c.what;
    EXPECT_EQ(text, c.edited) << c.what;
    // Proves that the call read up to its closing key and did not return early.
    EXPECT_TRUE(platform.keys.empty()) << c.what;
    // Checked for ENTER, ESC and keys that run out alike: each way out must end the key input that
    // the call began.
    EXPECT_EQ(platform.key_input_depth, 0) << c.what;
  }
}

// The first call toggles once and ends with false, so a new RunContext starts in insert mode. X
// then overwrites a and gives "Xbc"; the second toggle makes Y go in before X, as each call starts
// again at cursor 0.
TEST_F(EditLine, InsertModeIsKeptFromCallToCall) {
  std::string text = "abc";
  script({kKeyInsert, kKeyEnter});
  edit_line(ctx, std::nullopt, text, "", 0, 255);
  EXPECT_FALSE(ctx.operator_state.insert_mode);
  script({'X', kKeyEnter});
  edit_line(ctx, std::nullopt, text, "", 0, 255);
  EXPECT_EQ(text, "Xbc");
  script({kKeyInsert, 'Y', kKeyEnter});
  edit_line(ctx, std::nullopt, text, "", 0, 255);
  EXPECT_EQ(text, "YXbc");
  EXPECT_TRUE(ctx.operator_state.insert_mode);
}

// Opening sounds 800 for 200 ms and 1000 for 200 ms, then silence at 400. The typed x adds neither
// tone nor time, so the beep for the unknown key Up starts at 400 as well and is silenced at 600.
TEST_F(EditLine, BeepsOnOpeningAndOnUnknownKeys) {
  std::string text = "abc";
  int64_t start = platform.clock_ms;
  script({'x', kKeyUp, kKeyEnter});
  edit_line(ctx, std::nullopt, text, "", 0, 255);
  std::vector<std::pair<int64_t, int>> tones;
  // Start times are taken relative to the call, so the expected list does not depend on the date
  // the fake clock begins with.
  for (const FakePlatform::Tone& tone : platform.tones) tones.emplace_back(tone.at_ms - start, tone.frequency);
  EXPECT_EQ(tones, (std::vector<std::pair<int64_t, int>>{{0, 800}, {200, 1000}, {400, 0}, {400, 1000}, {600, 0}}));
}

// The window as the operator sees it, one text per screen row 6 to 10 over columns 4 to 76.
struct WindowRows {
  // rows[0] is the top border, followed by the message, the edit field, the help line and, as
  // rows[4], the bottom border. Position 0 of a row is column 4, so position 3 is column 7, where
  // message and field begin.
  std::vector<std::string> rows;
  int cursor_column, cursor_row;
};

struct EditWindow : OperatorFixture {
  std::vector<WindowRows> seen;  // one picture for every key read

  void SetUp() override {
    platform.screen = true;
    // Something on the screen that the window must leave as it was.
    for (int row = 1; row <= FakePlatform::kRows; ++row) {
      for (int column = 1; column <= FakePlatform::kColumns; ++column) {
        // The letter changes with row and with column, so cells put back one row or one column off
        // would show. Colour pair 3 on 1 is none of the pairs the window is expected to draw with.
        platform.cells[row - 1][column - 1] = {static_cast<char>('a' + (row + column) % 26), 3, 1};
      }
    }
    // A place below the window, so the cursor must really be moved back when the window closes.
    platform.cursor_column = 12;
    platform.cursor_row = 20;
    // The hook runs before the key is taken, so seen[0] is the window as opened and seen[n] shows
    // the effect of the first n keys. The picture for the closing ENTER is the last one.
    platform.on_read_key = [this] {
      WindowRows picture{{}, platform.cursor_column, platform.cursor_row};
      for (int row = 6; row <= 10; ++row) picture.rows.push_back(platform.screen_row(row).substr(3, 73));
      seen.push_back(picture);
    };
  }

  // Takes screen coordinates, which count from 1, and turns them into array indexes, which count
  // from 0.
  const FakePlatform::Cell& cell(int column, int row) { return platform.cells[row - 1][column - 1]; }
};

// Builds a full row of 73 characters: 3 for the left edge, 68 for the inside and 2 for the right
// edge. The resize to 71 pads a short text and would cut a long one.
std::string framed(std::string_view inside) {
  std::string row = " \xBA ";
  row += inside;
  row.resize(71, ' ');
  return row + "\xBA ";
}

std::string horizontal(size_t count) { return std::string(count, '\xCD'); }

// The top row adds up to 73: 2 for the left corner, 2 border places, 9 for the title with its
// spaces, 58 border places and 2 for the right corner. A longer title takes its room from the
// right-hand run.
TEST_F(EditWindow, DrawsTheFramedWindowAndRestoresTheScreen) {
  // A copy of the whole screen, not just the window's area, so a stray write anywhere else is
  // caught too.
  auto before = platform.cells;
  std::string text = ",12x,Sys";
  script({kKeyEnter});
  edit_line(ctx, "SEG.LST", text, "Line number 12 : Error: comma required.", 3, 255);
  ASSERT_EQ(seen.size(), 1u);
  std::vector<std::string> expected = {
      " \xC9" + horizontal(2) + " SEG.LST " + horizontal(58) + "\xBB ",
      framed("Line number 12 : Error: comma required."),
      " \xBA " + std::string(",12x,Sys") + std::string(59, ' ') + " \xBA ",
      framed("Edit line; press ENTER to accept, ESC to skip"),
      " \xC8" + horizontal(62) + " Ins " + horizontal(2) + "\xBC ",
  };
  EXPECT_EQ(seen[0].rows, expected);
  // The field begins at column 7, so cursor offset 3 stands at column 10.
  EXPECT_EQ(seen[0].cursor_column, 10);
  EXPECT_EQ(seen[0].cursor_row, 8);
  EXPECT_TRUE(platform.cells == before) << "the window left a trace";
  EXPECT_EQ(platform.cursor_column, 12);
  EXPECT_EQ(platform.cursor_row, 20);
}

// The title has 75 characters and only its last 65 fit, so the ten '<' vanish, while the message
// of 90 keeps its first 68. The field has 67 columns but shows 66 characters; the last column, 73,
// is left for the cursor at offset 66.
TEST_F(EditWindow, ShowsTheTitleEndAndTheFieldStart) {
  std::string title = std::string(10, '<') + numbered_text(65);
  std::string text = numbered_text(120);
  std::string message(90, 'm');
  script({kKeyEnd, kKeyInsert, 'Q', kKeyEnter});
  edit_line(ctx, title, text, message, 0, 255);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].rows[0], " \xC9" + horizontal(2) + " " + numbered_text(65) + " \xBB ");
  EXPECT_EQ(seen[0].rows[1], " \xBA " + std::string(68, 'm') + "\xBA ");
  EXPECT_EQ(seen[0].rows[2], " \xBA " + numbered_text(66) + "  \xBA ");
  // End takes the cursor to the last field column, Insert shows Ovr.
  EXPECT_EQ(seen[1].cursor_column, 73);
  EXPECT_EQ(seen[2].rows[4].substr(64, 5), " Ovr ");
  EXPECT_EQ(seen[3].cursor_column, 73);
  // Q replaced the character at offset 66, which lies in the blank last column, so the row looks
  // the same before and after.
  EXPECT_EQ(seen[3].rows[2], " \xBA " + numbered_text(66) + "  \xBA ") << "the 67th character is not shown";
}

// Control characters of the title, the message and the text show as "?";
// the text keeps their bytes, and an edit goes on around them.
TEST_F(EditWindow, ControlCharactersShowAsQuestionMarksAndStayInTheText) {
  // A hex escape swallows every hex digit that follows it, so the character after each one here is
  // deliberately no digit and no letter from a to f.
  std::string text = ",1,Bad\x1b]0;pwned\x07Sys";
  script({kKeyEnd, 'x', kKeyEnter});
  EXPECT_EQ(edit_line(ctx, "SEG\x01.LST", text, "Line number 2 : Line rejected, keyword unvalid: G\x1b[2J", 0, 255),
            EditResult::edited);
  EXPECT_EQ(text, ",1,Bad\x1b]0;pwned\x07Sysx");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].rows[0], " \xC9" + horizontal(2) + " SEG?.LST " + horizontal(57) + "\xBB ");
  EXPECT_EQ(seen[0].rows[1], framed("Line number 2 : Line rejected, keyword unvalid: G?[2J"));
  EXPECT_EQ(seen[0].rows[2], " \xBA " + std::string(",1,Bad?]0;pwned?Sys") + std::string(48, ' ') + " \xBA ");
  EXPECT_EQ(seen[2].rows[2], " \xBA " + std::string(",1,Bad?]0;pwned?Sysx") + std::string(47, ' ') + " \xBA ");
  // Code 0 is included, which is why the string is built with a count: a literal would end at the
  // NUL. The same string serves as text and message, so both rows are checked in one call.
  for (int code = 0; code < 128; ++code) {
    std::string one(1, static_cast<char>(code));
    // Without this, seen[0] would still be the picture of the earlier call.
    seen.clear();
    script({kKeyEnter});
    ASSERT_EQ(edit_line(ctx, std::nullopt, one, one, 0, 255), EditResult::accepted);
    EXPECT_EQ(one, std::string(1, static_cast<char>(code)));
    const char shown = code < 32 || code == 127 ? '?' : static_cast<char>(code);
    EXPECT_EQ(seen[0].rows[1].substr(3, 1), std::string(1, shown)) << code;
    EXPECT_EQ(seen[0].rows[2].substr(3, 1), std::string(1, shown)) << code;
  }
}

TEST_F(EditWindow, NoTitleLeavesTheTopBorderWhole) {
  std::string text = "x";
  script({'y', kKeyEnter});
  edit_line(ctx, std::nullopt, text, "", 0, 255);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].rows[0], " \xC9" + horizontal(69) + "\xBB ");
  // The window is drawn anew before the next key is read, so the second picture already holds y,
  // and the cursor has moved from column 7 to 8.
  EXPECT_EQ(seen[1].rows[2], " \xBA yx" + std::string(65, ' ') + " \xBA ") << "the field is redrawn";
  EXPECT_EQ(seen[1].cursor_column, 8);
}

// Either the setting or the display itself is enough to give the monochrome set; both cases expect
// the same seven pairs.
TEST_F(EditWindow, ColoursFollowTheDisplay) {
  struct Case {
    const char* what;
    bool mono_setting;
    bool mono_screen;
    // frame, title, message, field, indicator, blank, help line: foreground and background
    std::array<std::pair<int, int>, 7> colours;
  } cases[] = {
      {"colour", false, false, {{{15, 4}, {10, 4}, {15, 4}, {14, 2}, {10, 4}, {15, 4}, {15, 4}}}},
      {"q=mono", true, false, {{{15, 0}, {7, 0}, {7, 0}, {0, 7}, {7, 0}, {15, 0}, {7, 0}}}},
      {"mono screen", false, true, {{{15, 0}, {7, 0}, {7, 0}, {0, 7}, {7, 0}, {15, 0}, {7, 0}}}},
  };
  for (const Case& c : cases) {
    ctx.settings.mono_display = c.mono_setting;
    platform.mono = c.mono_screen;
    std::vector<std::pair<int, int>> drawn;
    // Replaces the hook from SetUp and refers to this round's drawn, so it has to be set again in
    // each round. Only ENTER is scripted, so it runs once and yields exactly seven pairs.
    platform.on_read_key = [&] {
      // frame corner, title, message, edit field end, indicator, blank inside the frame, help line
      for (auto [column, row] : {std::pair{5, 6}, {9, 6}, {7, 7}, {73, 8}, {69, 10}, {60, 7}, {7, 9}}) {
        // The places follow from the layout: the corner is at column 5, two border places and a
        // space come next, so the title T stands at column 9. Column 69 in row 10 is the first
        // letter of the insert indicator.
        drawn.emplace_back(cell(column, row).foreground, cell(column, row).background);
      }
    };
    std::string text = "abc";
    script({kKeyEnter});
    edit_line(ctx, "T", text, "Message", 0, 255);
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>(c.colours.begin(), c.colours.end()))) << c.what;
  }
}

TEST_F(EditWindow, WithoutAScreenNothingIsDrawnButKeysStillEdit) {
  platform.screen = false;
  auto before = platform.cells;
  std::string text = "abc";
  script({kKeyEnd, 'd', kKeyEnter});
  EXPECT_EQ(edit_line(ctx, "T", text, "Message", 0, 255), EditResult::edited);
  EXPECT_EQ(text, "abcd");
  EXPECT_TRUE(platform.cells == before);
  // The hook belongs to the reading of keys and not to the drawing, so there is still one picture
  // for each of the three keys.
  EXPECT_EQ(seen.size(), 3u);
  // The cursor still stands where SetUp put it, so the call did not move it either.
  for (const WindowRows& picture : seen) EXPECT_EQ(picture.cursor_column, 12);
}

using WaitForKey = OperatorFixture;

// Seconds after the call at which each attention beep began.
std::vector<double> beep_starts(const FakePlatform& platform, int64_t start) {
  std::vector<double> starts;
  for (const FakePlatform::Tone& tone : platform.tones) {
    // 600 is the first of a beep's three tones, so each beep is counted once and the tones and the
    // silence after it are passed over.
    if (tone.frequency == 600) starts.push_back(static_cast<double>(tone.at_ms - start) / 1000);
  }
  return starts;
}

// The expected wait is 14 seconds shorter than the limit: 100 gives 86, 20 gives 6 and 15 gives 1.
// Beeps fall at 1, 17, 33 and so on while the wait lasts; with limit 15 the end comes at second 1
// and wins over the first beep.
TEST_F(WaitForKey, TimesOutBeepingEverySixteenSeconds) {
  struct Case {
    int limit;
    double timeout;
    std::vector<double> beeps;
  } cases[] = {
      {100, 86, {1, 17, 33, 49, 65, 81}},
      {20, 6, {1}},
      {15, 1, {}},
  };
  // With an empty queue this makes key_state answer "none yet" instead of "ended", which would
  // finish the wait at once.
  platform.input_ended = false;
  for (const Case& c : cases) {
    platform.tones.clear();
    next_whole_second();
    int64_t start = platform.clock_ms;
    EXPECT_EQ(wait_for_key(ctx, c.limit), 0) << c.limit;
    double waited = static_cast<double>(platform.clock_ms - start) / 1000;
    EXPECT_GE(waited, c.timeout) << c.limit;
    // The tenth of a second leaves room for the steps in which the wait looks at the clock.
    EXPECT_LT(waited, c.timeout + 0.1) << c.limit;
    std::vector<double> beeps = beep_starts(platform, start);
    // Must be a fatal check, since the loop below indexes c.beeps by the number of beeps heard.
    ASSERT_EQ(beeps.size(), c.beeps.size()) << c.limit;
    for (size_t i = 0; i < beeps.size(); ++i) {
      EXPECT_GE(beeps[i], c.beeps[i]) << c.limit;
      EXPECT_LT(beeps[i], c.beeps[i] + 0.1) << c.limit;
    }
    EXPECT_EQ(platform.console, "");
  }
}

TEST_F(WaitForKey, OneBeepIsThreeRisingTones) {
  platform.input_ended = false;
  // The clock already stands on a whole second here, because set_time in the constructor leaves no
  // milliseconds over. The times can therefore be compared exactly.
  int64_t start = platform.clock_ms;
  // Limit 20 ends the wait after 6 seconds, long before a second beep at 17.
  wait_for_key(ctx, 20);
  std::vector<std::pair<int64_t, int>> tones;
  for (const FakePlatform::Tone& tone : platform.tones) tones.emplace_back(tone.at_ms - start, tone.frequency);
  EXPECT_EQ(tones, (std::vector<std::pair<int64_t, int>>{{1000, 600}, {1300, 800}, {1600, 1000}, {1900, 0}}));
}

TEST_F(WaitForKey, AKeyEndsTheWaitAndIsEchoed) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int64_t arrives_ms;  // after the call
    int answer;
    std::string echo;
    // A key always adds a closing 0. If it arrives while a tone sounds, that tone is cut by a 0 of
    // its own first: at 1100 ms the list is 600, 0, 0, and the tones of 800 and 1000 never start.
    std::vector<int> frequencies;  // every tone, 0 for silence
  } cases[] = {
      {"a waiting key", {'y', 'n'}, 0, 'y', "y", {0}},
      {"a key after the second beep", {'N'}, 20000, 'N', "N", {600, 800, 1000, 0, 600, 800, 1000, 0, 0}},
      {"a key during the first tone", {'j'}, 1100, 'j', "j", {600, 0, 0}},
      {"a key during the second tone", {'j'}, 1400, 'j', "j", {600, 800, 0, 0}},
      {"an extended key is not echoed", {kKeyUp}, 0, kKeyUp, "", {0}},
      {"ENTER is not echoed", {kKeyEnter}, 0, kKeyEnter, "", {0}},
  };
  for (const Case& c : cases) {
    platform.tones.clear();
    platform.console.clear();
    next_whole_second();
    platform.keys.assign(c.keys.begin(), c.keys.end());
    // The key is queued from the start but reported as waiting from this time on, which places its
    // arrival inside a chosen beep.
    platform.keys_from_ms = platform.clock_ms + c.arrives_ms;
    EXPECT_EQ(wait_for_key(ctx, 100), c.answer) << c.what;
    EXPECT_EQ(platform.console, c.echo) << c.what;
    EXPECT_EQ(platform.keys.size(), c.keys.size() - 1) << c.what << ": only the key given back is taken";
    std::vector<int> frequencies;
    for (const FakePlatform::Tone& tone : platform.tones) frequencies.push_back(tone.frequency);
    EXPECT_EQ(frequencies, c.frequencies) << c.what;
    EXPECT_EQ(platform.key_input_depth, 0) << c.what;
    platform.keys.clear();
  }
}

// Ended input must not be waited out: the clock stands still and not even the closing silence is
// sent. Key input was nevertheless opened once and closed again.
TEST_F(WaitForKey, EndOfInputGivesZeroAtOnce) {
  platform.input_ended = true;
  int64_t start = platform.clock_ms;
  EXPECT_EQ(wait_for_key(ctx, 100), 0);
  EXPECT_EQ(platform.clock_ms, start);
  EXPECT_TRUE(platform.tones.empty());
  EXPECT_EQ(platform.key_input_sessions, 1);
  EXPECT_EQ(platform.key_input_depth, 0);
}

}  // namespace
}  // namespace torvex::testing
