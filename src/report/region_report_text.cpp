/*
 * Builds the text of the report on the whole region as a list of lines and leaves the given
 * reports unchanged. One pass over the segments adds up the totals for the head, and a second
 * prints one table row for each segment. The counting of bosses left out and the wording of
 * changes come from report_text, so both kinds of report count and phrase alike.
 */
#include "report/region_report_text.h"

#include "base/format_text.h"
#include "base/version.h"
#include "report/report_text.h"

namespace torvex {
namespace {

// The label is padded to 17 characters so that the colons of the head stand in one column.
std::string total(const char* label, long value) { return format_text("%-17s: %ld", label, value); }

}  // namespace

std::vector<std::string> region_report_lines(const RegionHead& head, const SegmentReports& reports) {
  const bool compared = !reports.compared_with.empty();
  // Starting from the unheld changes puts points of bosses without a segment into the region's
  // total. The loop adds the segments' counts but not their point lists.
  SegmentChanges changes = reports.unheld;
  long written = 0;
  long problems = 0;
  long left_out = 0;
  for (const SegmentReport& segment : reports.segments) {
    written += segment.figures.points_written;
    problems += static_cast<long>(segment.problems.size());
    left_out += bosses_left_out(segment.figures);
    changes.added += segment.changes.added;
    changes.removed += segment.changes.removed;
    changes.changed += segment.changes.changed;
  }

  std::vector<std::string> lines;
  lines.push_back(format_text("TORVEX %s, report on the pointlist of the region", kVersion));
  lines.push_back("");
  lines.push_back(format_text("%-17s: %s, day number %s", "Pointlist", head.list_name.c_str(), head.day_number.c_str()));
  lines.push_back(format_text("%-17s: %s", "File", head.list_file.c_str()));
  lines.push_back(format_text("%-17s: %s", "Run", head.run_date.c_str()));
  lines.push_back("");
  if (compared) lines.push_back("Since " + reports.compared_with + ": " + change_counts(changes));
  lines.push_back(total("Segments", static_cast<long>(reports.segments.size())));
  lines.push_back(total("Points written", written));
  lines.push_back(total("Problems", problems));
  lines.push_back(total("Bosses left out", left_out));
  lines.push_back("");

  // Each number column is 8 wide with a blank between, matching the row formats below; change the
  // headings and formats together.
  lines.push_back(compared ? " Written Problems Left out    Added  Removed  Changed  Segment"
                           : " Written Problems Left out  Segment");
  for (const SegmentReport& segment : reports.segments) {
    std::string line = format_text("%8ld %8zu %8ld", static_cast<long>(segment.figures.points_written),
                                   segment.problems.size(), static_cast<long>(bosses_left_out(segment.figures)));
    if (compared) {
      const SegmentChanges& c = segment.changes;
      line += format_text(" %8ld %8ld %8ld", static_cast<long>(c.added), static_cast<long>(c.removed),
                          static_cast<long>(c.changed));
    }
    lines.push_back(line + "  " + segment.path);
  }

  if (compared && reports.unheld.total() > 0) {
    lines.push_back("");
    lines.push_back("Points of bosses no segment holds any more:");
    std::vector<std::string> unheld = change_lines(reports.unheld, kChangeLineLimit);
    lines.insert(lines.end(), unheld.begin(), unheld.end());
  }
  return lines;
}

}  // namespace torvex
