#include "base/format_text.h"

#include <gtest/gtest.h>

#include <string>

namespace torvex::testing {
namespace {

// Texts of every length around the room a text is first formatted into.
TEST(FormatText, TextsOfAnyLengthComeOutWhole) {
  for (size_t length : {0, 1, 254, 255, 256, 257, 1000}) {
    const std::string word(length, 'w');
    EXPECT_EQ(format_text("%s", word.c_str()), word) << length;
    EXPECT_EQ(format_text("%s|%d", word.c_str(), 42), word + "|42") << length;
  }
  EXPECT_EQ(format_text("Line number %ld : ", 106L), "Line number 106 : ");
}

}  // namespace
}  // namespace torvex::testing
