#include "report/report_text.h"

#include "base/calendar.h"
#include "base/format_text.h"
#include "base/version.h"

namespace torvex {
namespace {

std::string figure(const char* label, long value) { return format_text("%-17s: %ld", label, value); }

void add_figures(std::vector<std::string>& lines, const SegmentReport& segment) {
  if (!segment.merged) {
    lines.push_back("No list was written in this run, so the segment was only scanned.");
    return;
  }
  const SegmentFigures& f = segment.figures;
  lines.push_back(figure("Lines read", f.lines_read));
  lines.push_back(figure("Points written", f.points_written));
  lines.push_back(figure("Points skipped", f.points_skipped));
  lines.push_back(figure("Lines repaired", f.lines_repaired));
  lines.push_back(format_text("%-17s: %ld not in the nodelist, %ld Hold, %ld Down, %ld excluded, %ld without points",
                              "Bosses left out", static_cast<long>(f.not_in_nodelist), static_cast<long>(f.hold),
                              static_cast<long>(f.down), static_cast<long>(f.excluded),
                              static_cast<long>(f.without_points)));
}

void add_problem(std::vector<std::string>& lines, const ReportedProblem& problem) {
  lines.push_back(problem.message);
  if (problem.echo_line) {
    lines.push_back(*problem.echo_line);
    if (problem.caret_column > 0) {
      lines.push_back(std::string(static_cast<size_t>(problem.caret_column - 1), ' ') + "^");
    }
  }
  if (!problem.outcome.empty()) lines.push_back(problem.outcome);
}

const char* pass_heading(ReportPass pass) {
  return pass == ReportPass::scan ? "Found while scanning the segment:"
                                  : "Found while merging the segment into the list:";
}

}  // namespace

std::string report_date(int day, int month, int year, int hour, int minute) {
  return format_text("%d-%s-%d %02d:%02d", day, month_name(month), year, hour, minute);
}

std::vector<std::string> report_lines(const ReportHead& head, const SegmentReport& segment, size_t problem_limit) {
  std::vector<std::string> lines;
  lines.push_back(format_text("TORVEX %s, report on a pointlist segment", kVersion));
  lines.push_back("");
  if (head.list_name.empty()) {
    lines.push_back("Pointlist        : none written in this run");
  } else {
    lines.push_back(format_text("%-17s: %s, day number %s", "Pointlist", head.list_name.c_str(),
                                head.day_number.c_str()));
  }
  std::string segment_line = format_text("%-17s: %s", "Segment", head.segment_name.c_str());
  if (!head.segment_date.empty()) segment_line += ", " + head.segment_date;
  if (head.segment_size >= 0) segment_line += format_text(", %lld bytes", static_cast<long long>(head.segment_size));
  lines.push_back(segment_line);
  lines.push_back(format_text("%-17s: %s", "Run", head.run_date.c_str()));
  lines.push_back("");
  add_figures(lines, segment);
  lines.push_back("");

  const std::vector<ReportedProblem>& problems = segment.problems;
  if (problems.empty()) {
    lines.push_back("No problems found in this segment.");
    return lines;
  }
  lines.push_back(format_text("%zu problem%s, in the order found.", problems.size(), problems.size() == 1 ? "" : "s"));
  ReportPass pass = ReportPass::none;
  size_t listed = 0;
  for (const ReportedProblem& problem : problems) {
    if (listed == problem_limit) break;
    if (problem.pass != pass) {
      pass = problem.pass;
      lines.push_back("");
      lines.push_back(pass_heading(pass));
    }
    lines.push_back("");
    add_problem(lines, problem);
    ++listed;
  }
  if (listed < problems.size()) {
    lines.push_back("");
    lines.push_back(format_text("%zu more problems left out here; the log of the run holds them all.",
                                problems.size() - listed));
  }
  return lines;
}

}  // namespace torvex
