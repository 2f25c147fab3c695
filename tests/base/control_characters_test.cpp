// Control characters are shown as "?" one for one; texts without them are
// given back as they stand.
#include "base/control_characters.h"

#include <gtest/gtest.h>

#include <random>

namespace torvex::testing {
namespace {

TEST(ControlCharacters, EveryByteAtEveryPlaceOfAText) {
  // Each byte at each place of texts around the eight- and sixteen-byte
  // steps, among printable and high bytes: found exactly when it is a
  // control character.
  for (size_t size : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 47u}) {
    for (size_t at = 0; at < size; ++at) {
      for (int code = 0; code < 256; ++code) {
        for (char fill : {'a', '\x7E', '\x80', '\xFF', ' '}) {
          std::string text(size, fill);
          text[at] = static_cast<char>(code);
          const bool control = code < 32 || code == 127;
          ASSERT_EQ(is_control_character(static_cast<char>(code)), control) << code;
          ASSERT_EQ(holds_control_character(text), control) << code << " at " << at << " of " << size;
          std::string expected = text;
          if (control) expected[at] = '?';
          std::string room;
          ASSERT_EQ(shown_text(text, room), expected) << code;
        }
      }
    }
  }
}

TEST(ControlCharacters, RandomTextsAgreeWithALookAtEachByte) {
  std::mt19937 random(24);
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 40, '\0');
    for (char& c : text) c = static_cast<char>(32 + random() % 224);  // no control character yet
    const int controls = static_cast<int>(random() % 3);
    for (int k = 0; k < controls && !text.empty(); ++k) {
      const int code = static_cast<int>(random() % 33);
      text[random() % text.size()] = static_cast<char>(code == 32 ? 127 : code);
    }
    bool expected = false;
    for (char c : text) expected = expected || static_cast<unsigned char>(c) < 32 || c == 127;
    ASSERT_EQ(holds_control_character(text), expected) << round;
  }
}

TEST(ControlCharacters, ShownTexts) {
  struct Case {
    std::string text;
    bool keep_line_feeds;
    std::string shown;
  } cases[] = {
      {"Line rejected, keyword unvalid: Garbage\x1b[2J\n", true, "Line rejected, keyword unvalid: Garbage?[2J\n"},
      {",1,Bad\x1b]0;pwned\x07Sys,Lisse", false, ",1,Bad?]0;pwned?Sys,Lisse"},
      {"\x01INTL 2:280/1", false, "?INTL 2:280/1"},
      {"a\nb\n", true, "a\nb\n"},
      {"a\nb\n", false, "a?b?"},
      {"\r\t\x7f\x1a", true, "????"},
      {"S\x84""dstadt \xE9", false, "S\x84""dstadt \xE9"},  // bytes from 128 up are not control characters
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string room = "left from before";
    EXPECT_EQ(shown_text(c.text, room, c.keep_line_feeds), c.shown) << c.text;
    std::string appended = "x";
    append_shown_text(c.text, appended, c.keep_line_feeds);
    EXPECT_EQ(appended, "x" + c.shown);
  }
  // Without a control character the text itself comes back, not a copy.
  const std::string plain = "Pass2, reading segment: SEG512.LST \n";
  std::string room;
  EXPECT_EQ(shown_text(plain, room, true).data(), plain.data());
  EXPECT_EQ(shown_text("x\x1b"), "x?");
}

TEST(ControlCharacters, CaretNotation) {
  struct Case {
    char control;
    const char* text;
  } cases[] = {{'\0', "^@"}, {'\x01', "^A"}, {'\x07', "^G"}, {'\x1a', "^Z"},
               {'\x1b', "^["}, {'\x1f', "^_"}, {'\x7f', "^?"}};
  for (const Case& c : cases) EXPECT_EQ(caret_notation(c.control), c.text) << static_cast<int>(c.control);
  for (int code = 0; code < 32; ++code) {
    const std::string text = caret_notation(static_cast<char>(code));
    ASSERT_EQ(text.size(), 2u);
    EXPECT_FALSE(holds_control_character(text)) << code;
  }
}

}  // namespace
}  // namespace torvex::testing
