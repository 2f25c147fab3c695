// The text of one segment's report, line by line without line ends: the
// head, the segment's figures, then every problem as the log shows it with
// what became of its line, or a receipt when there was none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/segment_reports.h"

namespace torvex {

struct ReportHead {
  std::string list_name;     // the list's name in its header line; empty when no list was written
  std::string day_number;    // the header line's day number
  std::string segment_name;  // the segment's path
  std::string segment_date;  // its modification date and time; empty when unknown
  int64_t segment_size = -1;  // its size in bytes; -1 when unknown
  std::string run_date;
};

// No limit on the problems listed.
constexpr size_t kAllProblems = static_cast<size_t>(-1);

// Lists at most problem_limit problems; the rest are counted in one line.
// compared_with names the old list the changes are counted against, empty
// when there was no comparison.
std::vector<std::string> report_lines(const ReportHead& head, const SegmentReport& segment, size_t problem_limit,
                                      std::string_view compared_with = {});

// The bosses a segment lost with all their points.
int32_t bosses_left_out(const SegmentFigures& figures);

// True when the segment went in as sent: a list was written with at least
// one of its points, and it had no problem and no boss left out.
bool segment_taken_cleanly(const SegmentReport& segment);

// For a netmail subject: "no problems" when the segment went in as sent,
// else the problems and bosses left out ("3 problems, 13 bosses left out").
std::string report_summary(const SegmentReport& segment);

// The changes since the old list, one line per boss ("2:512/100: added 4,
// 5; removed 7"), wrapped at 79 characters; at most line_limit lines, then
// one saying how many more.
std::vector<std::string> change_lines(const SegmentChanges& changes, size_t line_limit);

// "2 points added, 1 removed, 0 changed".
std::string change_counts(const SegmentChanges& changes);

// A section holds at most this many lines of changes.
constexpr size_t kChangeLineLimit = 300;

// "5-Oct-2007 12:00" for a local time.
std::string report_date(int day, int month, int year, int hour, int minute);

}  // namespace torvex
