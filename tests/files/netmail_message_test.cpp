// Netmail text: lines wrapped for readers that do not wrap, long reports cut.
#include <gtest/gtest.h>

#include <algorithm>

#include "files/netmail_message.h"
#include "report/report_text.h"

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

TEST(NetmailText, ProblemsBeyondTheLimitCountedInOneLine) {
  SegmentReport segment;
  segment.merged = true;
  for (int i = 1; i <= 305; ++i) {
    segment.problems.push_back({kMergePass, "Line number " + std::to_string(i) + " : Error: comma required.",
                                std::nullopt, 0, "Offending line skipped"});
  }
  std::vector<std::string> lines = report_lines(ReportHead{}, segment, 300);
  EXPECT_EQ(lines.back(), "5 more problems left out here; the log of the run holds them all.");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Line number 300 : Error: comma required."), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Line number 301 : Error: comma required."), lines.end());
  EXPECT_EQ(report_lines(ReportHead{}, segment, kAllProblems).back(), "Offending line skipped");
}

}  // namespace
}  // namespace torvex
