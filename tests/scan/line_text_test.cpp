/*
 * Checks the helpers that read numbers and classify characters in a line, with emphasis on where
 * reading stops and on bytes outside plain ASCII.
 */
#include "scan/line_text.h"

#include <array>
#include <gtest/gtest.h>

namespace torvex::testing {
namespace {

// The count tells how many numbers were read, and the sentinel 7 shows that the rest of the array
// was not touched. In "512/100.1" with separators ":/." a colon is due after 512, so reading stops
// at 1. 65536 wraps to 0 in 16 bits.
TEST(LineText, ReadNumbersLikeScanf) {
  struct Case {
    const char* text;
    const char* separators;
    int count;
    std::array<uint16_t, 4> values;  // unread ones stay 7
  } cases[] = {
      {"2:512/100.1", ":/.", 4, {2, 512, 100, 1}},
      {"2:512/100", ":/.", 3, {2, 512, 100, 7}},
      {"512/100.1", ":/.", 1, {512, 7, 7, 7}},
      {"512/100.1", "/.", 3, {512, 100, 1, 7}},
      {"  2: 512/ 100", ":/", 3, {2, 512, 100, 7}},  // blanks before a number only
      {"2 :512/100", ":/", 1, {2, 7, 7, 7}},
      {"x", "", 0, {7, 7, 7, 7}},
      {"", ":/", 0, {7, 7, 7, 7}},
      {"65535", "", 1, {65535, 7, 7, 7}},
      {"65536", "", 1, {0, 7, 7, 7}},  // unsigned 16-bit
      {"12abc", "", 1, {12, 7, 7, 7}},
      {"-5", "", 0, {7, 7, 7, 7}},
      {"\t\n9", "", 1, {9, 7, 7, 7}},
      {"2:", ":/", 1, {2, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    std::array<uint16_t, 4> values = {7, 7, 7, 7};
    EXPECT_EQ(read_numbers(c.text, c.separators, values.data()), c.count) << c.text;
    EXPECT_EQ(values, c.values) << c.text;
  }
}

TEST(LineText, ClassesAndKeywords) {
  EXPECT_TRUE(is_blank_line(""));
  EXPECT_TRUE(is_blank_line(" \t\r\v\f\n"));
  EXPECT_FALSE(is_blank_line("  x"));
  EXPECT_FALSE(is_blank_line(std::string(1, '\xA0')));  // bytes from 128 up are no white space
  // Bytes from 128 up are negative where char is signed, so the helpers must not take them for
  // letters.
  EXPECT_FALSE(is_letter('\xE9'));
  EXPECT_FALSE(is_printable('\x7F'));
  EXPECT_FALSE(is_printable(' '));
  EXPECT_TRUE(starts_with_ignoring_case("bOsS,2", "BOSS,"));
  EXPECT_FALSE(starts_with_ignoring_case("BOS", "BOSS,"));
  EXPECT_TRUE(equals_ignoring_case("Pvt", "PVT"));
  EXPECT_FALSE(equals_ignoring_case("PVTX", "PVT"));
}

}  // namespace
}  // namespace torvex::testing
