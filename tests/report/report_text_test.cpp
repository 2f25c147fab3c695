// The text of a segment report: long reports cut, as netmail messages are.
#include <gtest/gtest.h>

#include <algorithm>

#include "report/report_text.h"

namespace torvex {
namespace {

// With 305 problems and a limit of 300, the lines keep problems 1 to 300 and close with one line
// that counts the remaining 305 - 300 = 5.
TEST(NetmailText, ProblemsBeyondTheLimitCountedInOneLine) {
  SegmentReport segment;
  segment.merged = true;
  for (int i = 1; i <= 305; ++i) {
    segment.problems.push_back({ReportPass::merge, "Line number " + std::to_string(i) + " : Error: comma required.",
                                std::nullopt, 0, "Offending line skipped"});
  }
  std::vector<std::string> lines = report_lines(ReportHead{}, segment, 300);
  EXPECT_EQ(lines.back(), "5 more problems left out here; the log of the run holds them all.");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Line number 300 : Error: comma required."), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Line number 301 : Error: comma required."), lines.end());
  // Under kAllProblems nothing is cut and no counting line follows, so the text ends with the
  // outcome of problem 305 itself.
  EXPECT_EQ(report_lines(ReportHead{}, segment, kAllProblems).back(), "Offending line skipped");
}

}  // namespace
}  // namespace torvex
