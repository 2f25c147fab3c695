#include "platform/byte_search.h"

#include <gtest/gtest.h>

#include <string>

namespace torvex::testing {
namespace {

// The byte at every place of texts up to three search steps long, searched
// from every start (also past the end): the answer is std::string_view's.
TEST(ByteSearch, FindsWhatStringViewFinds) {
  for (size_t length = 0; length <= 50; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      std::string text(length, 'a');
      if (at < length) text[at] = ',';
      if (length > 3) text[length - 2] = ',';  // a later one too
      const std::string_view view(text);
      for (size_t pos = 0; pos <= length + 1; ++pos) {
        ASSERT_EQ(find_byte(view, ',', pos), view.find(',', pos)) << length << " " << at << " " << pos;
      }
      ASSERT_EQ(find_byte(view, ',', std::string_view::npos), std::string_view::npos);
    }
  }
  // Bytes above 127 are found as themselves.
  EXPECT_EQ(find_byte("ab\xE9" "cd\xFF", '\xFF'), 5u);
}

}  // namespace
}  // namespace torvex::testing
