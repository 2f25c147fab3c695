// The text of one segment's report, line by line without line ends: the
// head, the segment's figures, then every problem as the log shows it with
// what became of its line, or a receipt when there was none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
std::vector<std::string> report_lines(const ReportHead& head, const SegmentReport& segment, size_t problem_limit);

// "5-Oct-2007 12:00" for a local time.
std::string report_date(int day, int month, int year, int hour, int minute);

}  // namespace torvex
