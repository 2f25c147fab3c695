/*
 * Turns the collected figures, changes and problems of one segment into report lines, and supplies
 * the short wordings that the region report shares. report_lines sets the order: head, figures,
 * bosses left out, changes, then problems or a closing remark. The helpers append to one vector of
 * lines, and the optional sections end with their own blank line, so a section that is absent
 * leaves no gap. segment_taken_cleanly decides both the receipt in the report and the "no
 * problems" summary, which keeps the two in agreement.
 */
#include "report/report_text.h"

#include "base/calendar.h"
#include "base/format_text.h"
#include "base/version.h"

namespace torvex {
namespace {

constexpr size_t kChangeLineWidth = 79;
// Four blanks mark a wrapped line as belonging to the boss named above it.
constexpr const char* kContinuation = "    ";

std::string figure(const char* label, long value) { return format_text("%-17s: %ld", label, value); }

const char* reason_text(LeftOutReason reason) {
  switch (reason) {
    case LeftOutReason::not_in_nodelist:
      return "not in the nodelist";
    case LeftOutReason::hold:
      return "Hold";
    case LeftOutReason::down:
      return "Down";
    case LeftOutReason::excluded:
      return "excluded";
    case LeftOutReason::without_points:
      return "without points";
  }
  return "";
}

const char* kind_text(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::added:
      return "added";
    case ChangeKind::removed:
      return "removed";
    case ChangeKind::changed:
      return "changed";
  }
  return "";
}

// The point number is left out of the comparison, so all points under one boss compare equal.
bool same_boss(const PointAddress& a, const PointAddress& b) {
  return a.zone == b.zone && a.net == b.net && a.node == b.node;
}

// Appends a separator and a piece to the line, starting a continuation
// line first when the piece would pass the width.
void add_piece(std::vector<std::string>& lines, std::string& line, char separator, const std::string& piece) {
  // The separator goes on before the width is tested, so a wrapped list keeps its comma or
  // semicolon at the end of the old line. With 74 characters after the separator and a piece of 5,
  // 74 + 1 + 5 = 80 passes 79 and the piece moves to a new line.
  line += separator;
  if (line.size() + 1 + piece.size() > kChangeLineWidth) {
    lines.push_back(std::move(line));
    line = kContinuation;
  } else {
    line += ' ';
  }
  line += piece;
}

void add_left_out(std::vector<std::string>& lines, const SegmentReport& segment) {
  if (segment.left_out.empty()) return;
  lines.push_back("Bosses left out with all their points:");
  for (const LeftOutBoss& boss : segment.left_out) lines.push_back(boss.address + " " + reason_text(boss.reason));
  lines.push_back("");
}

void add_changes(std::vector<std::string>& lines, const SegmentReport& segment, std::string_view compared_with) {
  // A segment that was only scanned had no points written to the list, so it gets no section,
  // rather than a misleading "no changes".
  if (compared_with.empty() || !segment.merged) return;
  std::string heading = "Changes since " + std::string(compared_with) + ": ";
  if (segment.changes.total() == 0) {
    lines.push_back(heading + "no changes");
  } else {
    lines.push_back(heading + change_counts(segment.changes));
    std::vector<std::string> changes = change_lines(segment.changes, kChangeLineLimit);
    lines.insert(lines.end(), changes.begin(), changes.end());
  }
  lines.push_back("");
}

void add_figures(std::vector<std::string>& lines, const SegmentReport& segment) {
  // The figures below are gathered while merging; for a scan alone, zeros would read as if every
  // point had been lost.
  if (!segment.merged) {
    lines.push_back("No list was written in this run, so the segment was only scanned.");
    return;
  }
  const SegmentFigures& f = segment.figures;
  lines.push_back(figure("Lines read", f.lines_read));
  lines.push_back(figure("Points written", f.points_written));
  lines.push_back(figure("Points skipped", f.points_skipped));
  lines.push_back(figure("Lines repaired", f.lines_repaired));
  lines.push_back(figure("Lines normalised", f.lines_normalised));
  // These are the same five counts that bosses_left_out adds up; a new reason has to be added in
  // both places.
  lines.push_back(format_text("%-17s: %ld not in the nodelist, %ld Hold, %ld Down, %ld excluded, %ld without points",
                              "Bosses left out", static_cast<long>(f.not_in_nodelist), static_cast<long>(f.hold),
                              static_cast<long>(f.down), static_cast<long>(f.excluded),
                              static_cast<long>(f.without_points)));
}

void add_problem(std::vector<std::string>& lines, const ReportedProblem& problem) {
  lines.push_back(problem.message);
  if (problem.echo_line) {
    lines.push_back(*problem.echo_line);
    // The caret column counts from 1, so column 5 gives four blanks and then the caret. Column 0
    // means no caret.
    if (problem.caret_column > 0) {
      lines.push_back(std::string(static_cast<size_t>(problem.caret_column - 1), ' ') + "^");
    }
  }
  // The outcome is empty for a problem of the whole segment, which has no line whose fate could be
  // told.
  if (!problem.outcome.empty()) lines.push_back(problem.outcome);
}

const char* pass_heading(ReportPass pass) {
  // Any pass other than the scan gets the merging text.
  return pass == ReportPass::scan ? "Found while scanning the segment:"
                                  : "Found while merging the segment into the list:";
}

}  // namespace

std::string report_date(int day, int month, int year, int hour, int minute) {
  return format_text("%d-%s-%d %02d:%02d", day, month_name(month), year, hour, minute);
}

int32_t bosses_left_out(const SegmentFigures& f) {
  return f.not_in_nodelist + f.hold + f.down + f.excluded + f.without_points;
}

// A single problem is enough to fail, even if its line was kept. A merged segment must also have
// put at least one point into the list, so an empty one does not count as clean.
bool segment_taken_cleanly(const SegmentReport& segment) {
  if (!segment.problems.empty()) return false;
  // A segment only scanned has no figures of the list to go by.
  if (!segment.merged) return true;
  return bosses_left_out(segment.figures) == 0 && segment.figures.points_written > 0;
}

std::string report_summary(const SegmentReport& segment) {
  if (segment_taken_cleanly(segment)) return "no problems";
  size_t problems = segment.problems.size();
  int32_t left_out = bosses_left_out(segment.figures);
  // "problems" even for one, as subjects have always read.
  std::string summary = format_text("%zu problems", problems);
  // Bosses left out are named even with no problem, as in "0 problems, 2 bosses left out". With
  // neither, a segment that failed the clean test can only be a merged one without points written,
  // hence the last wording.
  if (left_out > 0) {
    summary += format_text(", %ld boss%s left out", static_cast<long>(left_out), left_out == 1 ? "" : "es");
  } else if (problems == 0) {
    summary = "no points written";
  }
  return summary;
}

std::string change_counts(const SegmentChanges& changes) {
  return format_text("%ld point%s added, %ld removed, %ld changed", static_cast<long>(changes.added),
                     changes.added == 1 ? "" : "s", static_cast<long>(changes.removed),
                     static_cast<long>(changes.changed));
}

// Walks the points in runs of neighbours with the same boss, each run making one entry. The points
// of a boss must therefore stand together in the vector; a boss that came up again later would get
// a second entry.
std::vector<std::string> change_lines(const SegmentChanges& changes, size_t line_limit) {
  std::vector<std::string> lines;
  const std::vector<PointChange>& points = changes.points;
  size_t first = 0;
  while (first < points.size()) {
    const PointAddress& boss = points[first].address;
    size_t end = first;
    while (end < points.size() && same_boss(points[end].address, boss)) ++end;
    std::string line = format_text("%u:%u/%u", boss.zone, boss.net, boss.node);
    // The separator tells what came before: a colon after the address, a comma within a kind, a
    // semicolon between kinds. Points 4 and 5 added and 7 removed give "added 4, 5; removed 7"
    // after the address and its colon.
    char separator = ':';
    for (ChangeKind kind : {ChangeKind::added, ChangeKind::removed, ChangeKind::changed}) {
      bool named = false;
      for (size_t i = first; i < end; ++i) {
        if (points[i].kind != kind) continue;
        std::string number = format_text("%u", points[i].address.point);
        // The word and the first number form one piece, so wrapping cannot part "added" from its
        // number.
        add_piece(lines, line, separator, named ? number : std::string(kind_text(kind)) + " " + number);
        separator = ',';
        named = true;
      }
      // A kind without points leaves the separator alone, so a boss with removals only still reads
      // ": removed 7".
      if (named) separator = ';';
    }
    lines.push_back(std::move(line));
    first = end;
  }
  // The limit counts wrapped lines, not bosses, so the cut may fall inside a boss's entry. With
  // 305 lines and a limit of 300, 300 stay and one more says that 5 were left out, 301 in all.
  if (lines.size() > line_limit) {
    size_t more = lines.size() - line_limit;
    lines.resize(line_limit);
    lines.push_back(format_text("%zu more line%s of changes left out here.", more, more == 1 ? "" : "s"));
  }
  return lines;
}

std::vector<std::string> report_lines(const ReportHead& head, const SegmentReport& segment, size_t problem_limit,
                                      std::string_view compared_with) {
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
  // An empty file is shown as 0 bytes; only a negative size counts as unknown and is left out.
  if (head.segment_size >= 0) segment_line += format_text(", %lld bytes", static_cast<long long>(head.segment_size));
  lines.push_back(segment_line);
  lines.push_back(format_text("%-17s: %s", "Run", head.run_date.c_str()));
  lines.push_back("");
  add_figures(lines, segment);
  lines.push_back("");
  add_left_out(lines, segment);
  add_changes(lines, segment, compared_with);

  const std::vector<ReportedProblem>& problems = segment.problems;
  if (problems.empty()) {
    // The receipt: only a segment that went in as sent gets it.
    if (segment_taken_cleanly(segment)) {
      lines.push_back("No problems found in this segment.");
    } else if (segment.figures.points_written == 0) {
      lines.push_back("No point of this segment went into the list.");
    } else {
      // Here points were written but bosses were left out, and their section above already says
      // so. The last line is sure to be blank, since the figures and both optional sections are
      // each followed by one.
      lines.pop_back();  // no line follows the last blank one
    }
    return lines;
  }
  lines.push_back(format_text("%zu problem%s, in the order found.", problems.size(), problems.size() == 1 ? "" : "s"));
  // Starting from none makes the first problem of either pass print its heading.
  ReportPass pass = ReportPass::none;
  size_t listed = 0;
  for (const ReportedProblem& problem : problems) {
    // The limit is tested before the heading, so no heading is left without a problem under it. A
    // limit of 0 lists none and counts them all in the closing line.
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
