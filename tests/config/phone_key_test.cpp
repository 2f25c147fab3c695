/*
 * Expects phone_key to skip non-digits and turn the last nine digits left into a number, so twenty
 * digits ending in 1234567890 give 234567890 and no digits give 0.
 */
#include <gtest/gtest.h>

#include "config/options.h"

namespace torvex::testing {
namespace {

TEST(PhoneKey, LastNineDigits) {
  struct Case {
    const char* text;
    int32_t key;
  } cases[] = {
      {"31-99-1234567", 991234567}, {"(0031) 99 1234567", 991234567}, {"020-1234567", 201234567},
      {"123", 123},                 {"0001234", 1234},                {"9999999999", 999999999},
      {"12345678901234567890", 234567890}, {"none", 0},              {"", 0},
      {"*#", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(phone_key(c.text), c.key) << c.text;
}

}  // namespace
}  // namespace torvex::testing
