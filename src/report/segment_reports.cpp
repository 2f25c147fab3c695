#include "report/segment_reports.h"

#include "report/report.h"
#include "run/run_context.h"
#include "scan/segment_format.h"

namespace torvex {
namespace {

constexpr int kProblemBossWithoutPoints = 21;
constexpr int kProblemBossExcluded = 30;

SegmentReport* current_segment(SegmentReports& reports) {
  if (reports.current < 0 || static_cast<size_t>(reports.current) >= reports.segments.size()) return nullptr;
  return &reports.segments[static_cast<size_t>(reports.current)];
}

// Codes whose line the caller drops although the reporter keeps it.
bool caller_drops_line(int code) { return code == 27 || code == 28 || code == 29 || code == 30; }

// Codes whose line the caller repairs: a default put in, a field forced or
// filled, flags removed or replaced, a keyword removed.
bool caller_repairs_line(int code) {
  return code == 0 || (code >= 31 && code <= 36) || (code >= 39 && code <= 52);
}

}  // namespace

void begin_segment_report(RunContext& ctx, size_t index, int pass) {
  SegmentReports& reports = ctx.reports;
  if (!reports.settings.wanted()) return;
  if (reports.segments.size() <= index) reports.segments.resize(index + 1);
  SegmentReport& segment = reports.segments[index];
  reports.current = static_cast<int>(index);
  reports.pass = pass;
  if (pass == kScanPass) {
    segment.path = ctx.settings.segment_list[index];
    reports.bosses_at_start = ctx.bosses.count;
  } else {
    segment.merged = true;
    reports.points_read_at_start = ctx.points_read;
    reports.points_written_at_start = ctx.list.points_written;
  }
}

void end_segment_report(RunContext& ctx) {
  SegmentReports& reports = ctx.reports;
  SegmentReport* segment = current_segment(reports);
  if (segment == nullptr) return;
  if (reports.pass == kScanPass) {
    // The boss table keeps its records in the order pass 1 added them.
    if (ctx.bosses.count > reports.bosses_at_start) {
      const BossRecord& first = ctx.bosses.records[static_cast<size_t>(reports.bosses_at_start)];
      NetAddress boss{first.zone, first.net, first.node, 0};
      if (ctx.segment_formats[static_cast<size_t>(reports.current)] == kFormatPoint) boss.node = 0;
      segment->boss = boss;
    }
  } else {
    int32_t written = ctx.list.points_written - reports.points_written_at_start;
    segment->figures.points_written = written;
    segment->figures.points_skipped = ctx.points_read - reports.points_read_at_start - written;
  }
  reports.current = -1;
}

void note_segment_lines(RunContext& ctx, int32_t lines) {
  if (SegmentReport* segment = current_segment(ctx.reports)) segment->figures.lines_read = lines;
}

void note_boss_left_out(RunContext& ctx, uint8_t status) {
  SegmentReport* segment = current_segment(ctx.reports);
  if (segment == nullptr) return;
  uint8_t reasons = static_cast<uint8_t>((status >> 3) & ctx.settings.kill_mask);
  if (reasons & 1) {
    ++segment->figures.not_in_nodelist;
  } else if (reasons & 2) {
    ++segment->figures.hold;
  } else if (reasons & 4) {
    ++segment->figures.down;
  }
}

void note_boss_written(RunContext& ctx) {
  if (ctx.reports.current >= 0) ctx.reports.pending_boss_segment = ctx.reports.current;
}

std::string problem_outcome(const ProblemArgs& args, int answer, bool asked) {
  if (asked) {
    if (answer == kDropLine) return "Line rejected by operator";
    if (answer == kKeepLine) return "Line accepted by operator";
    return "Line edited: " + (args.edit_buffer ? *args.edit_buffer : std::string());
  }
  if (answer == kDropLine || caller_drops_line(args.code)) return "Offending line skipped";
  if (caller_repairs_line(args.code)) return "Line repaired";
  return "Line kept";
}

void collect_problem(RunContext& ctx, const ProblemArgs& args, std::string message) {
  SegmentReports& reports = ctx.reports;
  SegmentReport* segment = current_segment(reports);
  if (segment == nullptr || args.fatal) return;
  ReportedProblem problem;
  problem.pass = reports.pass;
  problem.message = std::move(message);
  if (args.line_number > 0 && args.echo_line) {
    problem.echo_line = std::string(*args.echo_line);
    problem.caret_column = args.caret_column;
  }
  segment->problems.push_back(std::move(problem));
}

void settle_problem(RunContext& ctx, const ProblemArgs& args, int answer, bool asked) {
  SegmentReports& reports = ctx.reports;
  SegmentReport* segment = current_segment(reports);
  if (segment == nullptr || segment->problems.empty()) return;
  segment->problems.back().outcome = problem_outcome(args, answer, asked);

  if (args.code == kProblemBossWithoutPoints) {
    // The boss taken out may stand at the end of an earlier segment.
    int owner = reports.pending_boss_segment >= 0 ? reports.pending_boss_segment : reports.current;
    ++reports.segments[static_cast<size_t>(owner)].figures.without_points;
  } else if (args.code == kProblemBossExcluded) {
    ++segment->figures.excluded;
  }
  bool repaired = answer == kLineEdited || (!asked && answer == kKeepLine && caller_repairs_line(args.code));
  if (reports.pass == kMergePass && repaired && args.line_number != segment->last_repaired_line) {
    ++segment->figures.lines_repaired;
    segment->last_repaired_line = static_cast<int32_t>(args.line_number);
  }
}

}  // namespace torvex
