/*
 * Collects what happens to each segment during a run, for the reports written from it later.
 * begin_segment_report makes one segment current, the note functions and the problem pair book to
 * it, and end_segment_report closes it; with no current segment the bookings are dropped. The
 * reporter calls collect_problem before the line's fate is known and settle_problem afterwards,
 * which fills in the outcome and adjusts the figures. All state lives in the run's SegmentReports,
 * so the order of the calls decides where an entry lands.
 */
#include "report/segment_reports.h"

#include "base/format_text.h"
#include "base/line_hash.h"
#include "report/report.h"
#include "report/run_services.h"

namespace torvex {
namespace {

// The reasons of the kill mask: not in the nodelist, Hold, Down.
constexpr uint8_t kKillNotInNodelist = 1;
constexpr uint8_t kKillHold = 2;
constexpr uint8_t kKillDown = 4;

// Gives null when no segment is current, which callers take as nothing to record. The pointer
// leads into the segments vector and must not be kept across begin_segment_report, which may
// resize it.
SegmentReport* current_segment(SegmentReports& reports) {
  if (reports.current < 0 || static_cast<size_t>(reports.current) >= reports.segments.size()) return nullptr;
  return &reports.segments[static_cast<size_t>(reports.current)];
}

// Problems whose line the caller drops although the reporter keeps it.
bool caller_drops_line(Problem problem) {
  switch (problem) {
    case Problem::node_rejected:
    case Problem::keyword_invalid:
    case Problem::faulty_boss_line:
    case Problem::boss_excluded:
      return true;
    default:
      return false;
  }
}

// Problems whose line the caller repairs: a default put in, a field forced or
// filled, blanks or a remark removed, flags removed or replaced, a keyword removed.
bool caller_repairs_line(Problem problem) {
  switch (problem) {
    case Problem::default_zone:
    case Problem::phone_error:
    case Problem::phone_excluded:
    case Problem::speed_error:
    case Problem::phone_same_as_boss:
    case Problem::leading_spaces:
    case Problem::empty_field:
    case Problem::duplicate_flag:
    case Problem::redundant_flag:
    case Problem::illegal_flag:
    case Problem::illegal_user_flag:
    case Problem::flag_moved:
    case Problem::erroneous_flag:
    case Problem::invalid_keyword:
    case Problem::no_host_for_flag:
    case Problem::no_email_for_flag:
    case Problem::bad_host_for_flag:
    case Problem::bad_email_for_flag:
    case Problem::orphaned_ip_carrier:
    case Problem::orphaned_email_carrier:
    case Problem::boss_remark:
      return true;
    default:
      return false;
  }
}

}  // namespace

// An existing entry is not cleared, so problems of the scan stay and those of the merge follow
// them in the same report. The scan sets the path, and the merge marks the segment as merged. The
// index must be valid in the segment list of the settings.
void begin_segment_report(RunServices& ctx, size_t index, ReportPass pass) {
  SegmentReports& reports = ctx.reports;
  if (!reports.settings.wanted()) return;
  if (reports.segments.size() <= index) reports.segments.resize(index + 1);
  SegmentReport& segment = reports.segments[index];
  reports.current = static_cast<int>(index);
  reports.pass = pass;
  if (pass == ReportPass::scan) {
    segment.path = ctx.settings.segment_list[index];
  } else {
    segment.merged = true;
  }
}

// Problems raised from here until the next begin are not booked to a segment.
void end_segment_report(RunServices& ctx) { ctx.reports.current = -1; }

void note_segment_boss(RunServices& ctx, const PointAddress& boss) {
  if (SegmentReport* segment = current_segment(ctx.reports)) segment->boss = boss;
}

void note_segment_lines(RunServices& ctx, int32_t lines) {
  if (SegmentReport* segment = current_segment(ctx.reports)) segment->figures.lines_read = lines;
}

// The figures are set, not added, so the caller passes totals for the segment; a second call
// replaces the first.
void note_segment_points(RunServices& ctx, int32_t written, int32_t skipped) {
  if (SegmentReport* segment = current_segment(ctx.reports)) {
    segment->figures.points_written = written;
    segment->figures.points_skipped = skipped;
  }
}

void note_boss_left_out(RunServices& ctx, const PointAddress& boss, uint8_t status) {
  SegmentReport* segment = current_segment(ctx.reports);
  if (segment == nullptr) return;
  // The shift brings bits 3 to 5 of the status onto the kill mask's values 1, 2 and 4. A status of
  // 24 gives 3: with a mask of 7 the boss counts as not in the nodelist, with a mask of 2 as Hold.
  uint8_t reasons = static_cast<uint8_t>((status >> 3) & ctx.settings.kill_mask);
  LeftOutReason reason;
  // The first matching reason wins, so a boss is counted once and the figures agree with the list
  // of bosses left out.
  if (reasons & kKillNotInNodelist) {
    ++segment->figures.not_in_nodelist;
    reason = LeftOutReason::not_in_nodelist;
  } else if (reasons & kKillHold) {
    ++segment->figures.hold;
    reason = LeftOutReason::hold;
  } else if (reasons & kKillDown) {
    ++segment->figures.down;
    reason = LeftOutReason::down;
  } else {
    return;
  }
  segment->left_out.push_back({format_text("%u:%u/%u", boss.zone, boss.net, boss.node), reason});
}

void note_boss_held(RunServices& ctx, const PointAddress& boss) {
  SegmentReports& reports = ctx.reports;
  if (!reports.comparison.active || current_segment(reports) == nullptr) return;
  // Point number 0 makes the address stand for the boss itself; the index tells which segment
  // holds it.
  reports.held_bosses.push_back({{boss.zone, boss.net, boss.node, 0}, static_cast<uint32_t>(reports.current)});
}

void note_line_handed(RunServices& ctx, const std::string& line) {
  SegmentReports& reports = ctx.reports;
  SegmentReport* segment = current_segment(reports);
  if (segment == nullptr) return;
  reports.handed_line.assign(line);  // the buffer is kept from line to line
  // note_line_written compares against this count, so the line must be handed over before its
  // checks can raise problems.
  reports.problems_before_check = segment->problems.size();
}

void note_point_written(RunServices& ctx, const PointAddress& point, std::string_view line) {
  SegmentReports& reports = ctx.reports;
  if (!reports.comparison.active) return;
  SegmentReport* segment = current_segment(reports);
  if (segment == nullptr) return;
  // An unchanged point leaves no trace. Only added and changed points can turn up here, because a
  // removed one is never written.
  switch (meet_point(reports.comparison, point, fold_line_hash(0, line))) {
    case PointMatch::same:
      break;
    case PointMatch::changed:
      add_change(segment->changes, point, ChangeKind::changed);
      break;
    case PointMatch::added:
      add_change(segment->changes, point, ChangeKind::added);
      break;
  }
}

void note_line_written(RunServices& ctx, std::string_view line) {
  SegmentReports& reports = ctx.reports;
  SegmentReport* segment = current_segment(reports);
  if (segment == nullptr) return;
  // A line counts as normalised when its text changed without a new problem being collected since
  // it was handed over; changes that came with a problem are left to the count of repaired lines.
  if (segment->problems.size() == reports.problems_before_check && line != reports.handed_line) {
    ++segment->figures.lines_normalised;
  }
}

void note_boss_written(RunServices& ctx) {
  // Kept beyond the end of the segment, because a boss may be found to have no points only after
  // the next segment has begun.
  if (ctx.reports.current >= 0) ctx.reports.pending_boss_segment = ctx.reports.current;
}

// The operator's answer comes first; the lists of what callers do with a line are consulted only
// when nobody was asked. The edit buffer is read after the operator has finished, so it holds the
// edited text.
std::string problem_outcome(const ProblemArgs& args, LineFate fate, bool asked) {
  // A problem of the whole segment has no line to tell of.
  if (args.code == Problem::segment_without_points) return "";
  if (asked) {
    switch (fate) {
      case LineFate::drop:
        return "Line rejected by operator";
      case LineFate::keep:
        return "Line accepted by operator";
      case LineFate::edited:
        break;
    }
    return "Line edited: " + (args.edit_buffer ? *args.edit_buffer : std::string());
  }
  if (fate == LineFate::drop || caller_drops_line(args.code)) return "Offending line skipped";
  if (caller_repairs_line(args.code)) return "Line repaired";
  return "Line kept";
}

void collect_problem(RunServices& ctx, const ProblemArgs& args, std::string message) {
  SegmentReports& reports = ctx.reports;
  SegmentReport* segment = current_segment(reports);
  if (segment == nullptr) return;
  ReportedProblem problem;
  problem.pass = reports.pass;
  problem.message = std::move(message);
  // The echo line is copied because the arguments only refer to text owned by the caller. The
  // caret is stored only together with the line it points into.
  if (args.line_number > 0 && args.echo_line) {
    problem.echo_line = std::string(*args.echo_line);
    problem.caret_column = args.caret_column;
  }
  segment->problems.push_back(std::move(problem));
}

void settle_problem(RunServices& ctx, const ProblemArgs& args, LineFate fate, bool asked) {
  SegmentReports& reports = ctx.reports;
  SegmentReport* segment = current_segment(reports);
  if (segment == nullptr || segment->problems.empty()) return;
  // The last problem is taken to be the one just collected, so nothing else may be collected
  // between the two calls.
  segment->problems.back().outcome = problem_outcome(args, fate, asked);

  if (args.code == Problem::boss_without_points) {
    // The boss taken out may stand at the end of an earlier segment.
    int owner = reports.pending_boss_segment >= 0 ? reports.pending_boss_segment : reports.current;
    SegmentReport& holder = reports.segments[static_cast<size_t>(owner)];
    ++holder.figures.without_points;
    holder.left_out.push_back({std::string(args.detail.value_or("")), LeftOutReason::without_points});
  } else if (args.code == Problem::boss_excluded) {
    ++segment->figures.excluded;
    segment->left_out.push_back({std::string(args.detail.value_or("")), LeftOutReason::excluded});
  }
  // An edit by the operator counts as a repair, but accepting the line as it stands does not.
  bool repaired = fate == LineFate::edited || (!asked && fate == LineFate::keep && caller_repairs_line(args.code));
  if (reports.pass == ReportPass::merge && repaired && args.line_number != segment->last_repaired_line) {
    ++segment->figures.lines_repaired;
    segment->last_repaired_line = static_cast<int32_t>(args.line_number);
  }
}

}  // namespace torvex
