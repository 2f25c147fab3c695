#include "base/ascii_text.h"

#include <cctype>
#include <gtest/gtest.h>

namespace torvex::testing {
namespace {

// The C library's classes in the "C" locale are the ASCII ones; from 128 up
// no byte is in a class and none changes case.
TEST(AsciiText, ClassesAndCaseOfEveryByte) {
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const bool ascii = code < 128;
    EXPECT_EQ(is_letter(c), ascii && std::isalpha(code) != 0) << code;
    EXPECT_EQ(is_digit(c), ascii && std::isdigit(code) != 0) << code;
    EXPECT_EQ(is_white(c), ascii && std::isspace(code) != 0) << code;
    EXPECT_EQ(is_printable(c), ascii && std::isgraph(code) != 0) << code;
    EXPECT_EQ(upper_ascii(c), ascii ? static_cast<char>(std::toupper(code)) : c) << code;
    EXPECT_EQ(lower_ascii(c), ascii ? static_cast<char>(std::tolower(code)) : c) << code;
  }
}

TEST(AsciiText, ComparisonsIgnoreOnlyAsciiLetterCase) {
  struct Case {
    std::string_view a, b;
    bool equal, starts, less;
  } cases[] = {
      {"Pvt", "PVT", true, true, false},
      {"PVTX", "PVT", false, true, false},
      {"PVT", "PVTX", false, false, true},
      {"", "", true, true, false},
      {"Boss,2", "", false, true, false},
      {"\xE9", "\xC9", false, false, false},  // no case above 127
      {"\xC9", "\xE9", false, false, true},
      {"Z", "\x80", false, false, true},      // bytes count unsigned
      {"@", "`", false, false, true},         // neighbours of the letters do not fold
      {"a", "_", false, false, true},         // letters order as capitals
      {"seg28.001", "SEG28.002", false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(equals_ignoring_case(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(starts_with_ignoring_case(c.a, c.b), c.starts) << c.a << " " << c.b;
    EXPECT_EQ(less_ignoring_case(c.a, c.b), c.less) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace torvex::testing
