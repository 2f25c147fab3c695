// Netmail text: lines wrapped for readers that do not wrap.
#include <gtest/gtest.h>

#include "files/netmail_message.h"

namespace torvex {
namespace {

TEST(NetmailText, LinesWrappedAtTheLastBlankWithinTheWidth) {
  struct Case {
    std::string line;
    std::vector<std::string> wrapped;
  };
  const std::string word79(79, 'a');
  const Case cases[] = {
      {word79, {word79}},                                  // exactly the width stays
      {word79 + "b", {word79, "b"}},                       // no blank: cut at the width
      {std::string(70, 'a') + " " + std::string(20, 'b'), {std::string(70, 'a'), std::string(20, 'b')}},
      {std::string(79, 'a') + " " + "b", {word79, "b"}},   // a blank right after the width
      {std::string(200, 'c'), {std::string(79, 'c'), std::string(79, 'c'), std::string(42, 'c')}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_lines({c.line}, kNetmailLineWidth), c.wrapped) << c.line;
}

}  // namespace
}  // namespace torvex
