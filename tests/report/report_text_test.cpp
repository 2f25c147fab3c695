// The text of a segment report: long reports cut, as netmail messages are.
#include <gtest/gtest.h>

#include <algorithm>

#include "report/report_text.h"

namespace torvex {
namespace {

// 305 problems against a limit of 300 leave 5 to be counted. Numbers 300 and 301 pin the cut to
// the exact place. With kAllProblems no counting line follows, so the report ends with the answer
// to the last problem.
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
  EXPECT_EQ(report_lines(ReportHead{}, segment, kAllProblems).back(), "Offending line skipped");
}

// A boss with many changed points gets continuation lines within 79
// characters; more than the limit of lines ends in one that counts the rest.
TEST(ChangeLines, WrappedAtTheWidthAndCutAtTheLimit) {
  SegmentChanges many;
  for (uint16_t point = 1; point <= 40; ++point) many.points.push_back({{2, 280, 1, point}, ChangeKind::added});
  many.points.push_back({{2, 280, 1, 41}, ChangeKind::removed});
  std::vector<std::string> lines = change_lines(many, kChangeLineLimit);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 79u) << line;
    // A continuation line starts with four spaces. Dropping three keeps the one that belongs after
    // the comma, so "1," and "    2" join to "1, 2" and the whole can be compared as if it had
    // never been wrapped.
    joined += line.substr(0, 4) == "    " ? line.substr(3) : line;
  }
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 17), "2:280/1: added 1,");
  EXPECT_EQ(lines[1].substr(0, 4), "    ");
  std::string expected = "2:280/1: added 1";
  for (int point = 2; point <= 40; ++point) expected += ", " + std::to_string(point);
  EXPECT_EQ(joined, expected + "; removed 41");

  SegmentChanges bosses;
  // Each node is a boss of its own and so gets its own line, which makes the number of lines equal
  // to the number of changes.
  for (uint16_t node = 1; node <= 305; ++node) bosses.points.push_back({{2, 280, node, 1}, ChangeKind::changed});
  lines = change_lines(bosses, 300);
  // 300 lines of changes and one that counts the other 5.
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_EQ(lines[299], "2:280/300: changed 1");
  EXPECT_EQ(lines[300], "5 more lines of changes left out here.");
  // A limit that is met exactly cuts nothing and adds no counting line.
  EXPECT_EQ(change_lines(bosses, 305).back(), "2:280/305: changed 1");
}

}  // namespace
}  // namespace torvex
