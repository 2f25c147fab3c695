/*
 * Checks the functions that turn code page 437 text, colours and positions into what a terminal is
 * sent, and the escape sequences it sends into keys. Most tests walk a table of inputs and
 * expected results; two run over byte ranges, to show that the character mapping is one to one and
 * that cp437_byte leads back. What a byte is shown as depends on UTF-8: its Unicode character with
 * it, mostly an ASCII substitute without.
 */
#include "platform/terminal_codes.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace torvex::testing {
namespace {

// Line feed and tab pass through unchanged here, although cp437_code_point gives bytes 9 and 10
// characters of their own, as the next test requires.
TEST(Cp437, HighBytesBecomeTheirUnicodeCharacters) {
  struct Case {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"\xC9\xCD\xBB", "\u2554\u2550\u2557"},
      {"\xBA\xC8\xBC", "\u2551\u255A\u255D"},
      {"M\x81ller", "M\u00FCller"},
      {"\x80\x9E\x9F\xE1\xE6", "\u00C7\u20A7\u0192\u00DF\u00B5"},
      {"\xAA\xB0\xDB\xFE\xFF", "\u00AC\u2591\u2588\u25A0\u00A0"},
      {"plain, ASCII\n\t", "plain, ASCII\n\t"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The text starts with a character, so that replacing the string instead of appending to it
    // would show.
    std::string out = "<";
    append_cp437_as_utf8(c.bytes, out);
    EXPECT_EQ(out, "<" + c.utf8) << c.bytes;
  }
}

TEST(Cp437, EveryHighByteIsAUnicodeCharacterOfItsOwn) {
  // Byte 0 shows as a blank; every other byte has a character of its own.
  EXPECT_EQ(cp437_code_point(0), U' ');
  // Byte 0 stays out of this list: its blank is also the character of byte 32.
  std::vector<char32_t> seen;
  for (int byte = 1; byte < 256; ++byte) {
    char32_t code_point = cp437_code_point(static_cast<unsigned char>(byte));
    if (byte >= 32 && byte < 127) {
      EXPECT_EQ(code_point, static_cast<char32_t>(byte));
    } else {
      // This covers the control bytes 1 to 31 and 127 as well as the high ones. The bound is
      // reached by byte 255, the no-break space U+00A0.
      EXPECT_GE(code_point, 0xA0u) << byte;
    }
    for (char32_t other : seen) EXPECT_NE(code_point, other) << byte;
    seen.push_back(code_point);
  }
}

// One case for each length from one to four bytes. 0xFC splits into the bits 00011 and 111100,
// which give C3 and BC.
TEST(Utf8, EncodesEveryLength) {
  struct Case {
    char32_t code_point;
    std::string utf8;
  } cases[] = {{0x41, "A"}, {0xFC, "\xC3\xBC"}, {0x2554, "\xE2\x95\x94"}, {0x1F600, "\xF0\x9F\x98\x80"}};
  for (const Case& c : cases) {
    std::string out;
    append_utf8(c.code_point, out);
    EXPECT_EQ(out, c.utf8) << static_cast<uint32_t>(c.code_point);
  }
}

// The first of the three that is not empty decides alone, in the order LC_ALL, LC_CTYPE, LANG: "C"
// in the first hides a UTF-8 LANG. Both spellings, "UTF-8" and "utf8", count.
TEST(TerminalCodes, LocaleDecidesUtf8) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {"", "", "en_US.UTF-8", true},
      {"", "", "de_DE.utf8", true},
      {"", "C.UTF-8", "", true},
      {"C", "", "en_US.UTF-8", false},
      {"", "POSIX", "en_US.UTF-8", false},
      {"en_GB.UTF-8", "C", "C", true},
      {"", "", "de_DE.ISO-8859-1", false},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(locale_is_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8) << c.lc_all << "|" << c.lc_ctype << "|" << c.lang;
  }
}

TEST(TerminalCodes, DumbOrUnknownTerminalsHaveNoColours) {
  EXPECT_TRUE(terminal_has_colours("xterm-256color"));
  EXPECT_TRUE(terminal_has_colours("screen"));
  EXPECT_FALSE(terminal_has_colours("dumb"));
  EXPECT_FALSE(terminal_has_colours(""));
}

// Console colours have blue as bit 1 and red as bit 4, ANSI has them the other way round, so 1 and
// 4 change places, as do 3 and 6. Colours from 8 up use the bright codes from 90 and 100:
// background 12 is 8 + 4, the 4 becomes 1, and the code is 101. The leading 0 resets earlier
// attributes.
TEST(TerminalCodes, ConsoleColoursMapToAnsi) {
  struct Case {
    int foreground, background;
    const char* sequence;
  } cases[] = {
      {15, 4, "\x1b[0;97;41m"},  // white on red
      {10, 4, "\x1b[0;92;41m"},  // light green on red
      {14, 2, "\x1b[0;93;42m"},  // yellow on green
      {0, 7, "\x1b[0;30;47m"},   // black on light grey
      {7, 0, "\x1b[0;37;40m"},   // light grey on black
      {1, 3, "\x1b[0;34;46m"},   // blue on cyan
      {6, 5, "\x1b[0;33;45m"},   // brown on magenta
      {9, 12, "\x1b[0;94;101m"},  // light blue on light red
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ansi_colour_sequence(c.foreground, c.background), c.sequence) << c.foreground << "/" << c.background;
  }
  // The column is the first argument, but the sequence names the row first.
  EXPECT_EQ(cursor_position_sequence(7, 8), "\x1b[8;7H");
}

// Without UTF-8, box characters become +, = and |, and control bytes become a question mark, but
// 0x81 goes out as it is. append_ascii_screen_text differs there: it shows high bytes without a
// substitute as a question mark.
TEST(TerminalCodes, ScreenTextShowsEveryByteInOneCell) {
  struct Case {
    std::string bytes;
    bool utf8;
    std::string shown;
  } cases[] = {
      {"\xC9\xCD\xBB A", true, "\u2554\u2550\u2557 A"},
      {"\xC9\xCD\xBB\xBA\xC8\xBC", false, "+=+|++"},
      {"a\x01\x1b" "b\x7f", true, "a\u263A\u2190b\u2302"},
      {"a\x01\x1b" "b\x7f", false, "a??b?"},
      {"\x81", false, "\x81"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_screen_text(c.bytes, c.utf8, out);
    EXPECT_EQ(out, c.shown) << c.bytes;
  }
}

// The sequences are given without their ESC. Modified, unknown and unfinished ones all give
// kExtendedKey, so the result is a key in every case here.
TEST(TerminalCodes, EscapeSequencesNameTheExtendedKeys) {
  struct Case {
    const char* sequence;
    int key;
  } cases[] = {
      {"[A", kKeyUp},       {"[B", kKeyDown},      {"[C", kKeyRight},     {"[D", kKeyLeft},
      {"OA", kKeyUp},       {"OD", kKeyLeft},      {"[H", kKeyHome},      {"[F", kKeyEnd},
      {"OH", kKeyHome},     {"OF", kKeyEnd},       {"[1~", kKeyHome},     {"[7~", kKeyHome},
      {"[4~", kKeyEnd},     {"[8~", kKeyEnd},      {"[2~", kKeyInsert},   {"[3~", kKeyDelete},
      {"[1;5C", kExtendedKey}, {"[3;2~", kExtendedKey}, {"[15~", kExtendedKey}, {"[Z", kExtendedKey},
      {"O~", kExtendedKey}, {"[", kExtendedKey},   {"x", kExtendedKey},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_escape_sequence(c.sequence), c.key) << c.sequence;
}

}  // namespace
}  // namespace torvex::testing

namespace torvex::testing {
namespace {

// A terminal without UTF-8 gets one printable ASCII cell for every byte.
TEST(TerminalCodes, AsciiTerminalsShowEveryByteAsOnePrintableCell) {
  // The two outputs differ in control characters and box lines: cells has one printable character
  // for each byte, while console keeps control characters, ESC included, and turns every high byte
  // into a question mark. 0x9B must not pass in either, since terminals with eight-bit controls
  // take it as the start of a sequence, here a colour change.
  struct Case {
    std::string bytes;
    std::string cells;
    std::string console;
  } cases[] = {
      {"Jo\x84rg_Doe", "Jo?rg_Doe", "Jo?rg_Doe"},
      {"\x9b" "31m\x80\x9f\xff", "?31m???", "?31m???"},
      {"\xC9\xCD\xBB\xBA\xC8\xBC", "+=+|++", "??????"},
      {"a\x01\x1b\tb\n", "a???b?", "a\x01\x1b\tb\n"},
  };
  for (const Case& c : cases) {
    std::string cells, console;
    append_ascii_screen_text(c.bytes, cells);
    append_ascii_console_text(c.bytes, console);
    EXPECT_EQ(cells, c.cells) << c.bytes;
    EXPECT_EQ(console, c.console) << c.bytes;
  }
}

// The way back is checked for the high half only. -1 does not mean that code page 437 lacks the
// character: 'a' gives it too.
TEST(Cp437, UnicodeCharactersFindTheirBytes) {
  for (int byte = 128; byte < 256; ++byte) {
    EXPECT_EQ(cp437_byte(cp437_code_point(static_cast<unsigned char>(byte))), byte);
  }
  EXPECT_EQ(cp437_byte(U'\u20AC'), -1);
  EXPECT_EQ(cp437_byte(U'a'), -1);
}

}  // namespace
}  // namespace torvex::testing
