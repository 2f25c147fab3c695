// The text of the region report that goes beside the segment reports: the
// list's name, day number and totals, the changes since the old list, one
// line per segment, and the points of bosses no segment holds any more.
#pragma once

#include <string>
#include <vector>

#include "report/segment_reports.h"

namespace torvex {

struct RegionHead {
  std::string list_name;   // the name in the list's header line
  std::string day_number;  // the header line's day number
  std::string list_file;   // the list's path
  std::string run_date;
};

// Lines without line ends.
std::vector<std::string> region_report_lines(const RegionHead& head, const SegmentReports& reports);

}  // namespace torvex
