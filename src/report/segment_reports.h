// The per-segment report collector. While a segment is scanned or merged,
// every problem the reporter shows is also kept here with what became of
// its line, and the passes hand in the segment's boss and figures. After the
// run the writers turn each segment's record into a report for its boss.
// Nothing is kept unless a report was asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "report/list_comparison.h"

namespace torvex {

struct RunServices;
struct ProblemArgs;
enum class LineFate;

// Where the reports go, as the environment asked for them.
struct ReportSettings {
  std::string reports_directory;  // empty: no text reports
  std::string netmail_directory;  // empty: no netmail
  PointAddress netmail_from;      // the keeper's address, sender of the netmail
  bool wanted() const { return !reports_directory.empty() || !netmail_directory.empty(); }
};

// The pass a problem was found in.
enum class ReportPass : uint8_t { none, scan, merge };

struct ReportedProblem {
  ReportPass pass = ReportPass::none;
  std::string message;                   // as in the log: line number prefix, text, detail
  std::optional<std::string> echo_line;  // the line as read, when the log shows it
  int caret_column = 0;                  // 0: no caret line
  std::string outcome;                   // what became of the line; empty for a problem of the whole segment
};

struct SegmentFigures {
  int32_t lines_read = 0;
  int32_t points_written = 0;
  int32_t points_skipped = 0;
  int32_t lines_repaired = 0;
  // Lines written with other bytes than the field checks were handed,
  // though no problem was reported for them: the silent repairs.
  int32_t lines_normalised = 0;
  // Bosses left out with all their points, and why.
  int32_t not_in_nodelist = 0;
  int32_t hold = 0;
  int32_t down = 0;
  int32_t excluded = 0;
  int32_t without_points = 0;
};

// Why the kill mask or pass 2 left a boss out with all his points.
enum class LeftOutReason : uint8_t { not_in_nodelist, hold, down, excluded, without_points };

struct LeftOutBoss {
  std::string address;  // "zone:net/node"
  LeftOutReason reason = LeftOutReason::not_in_nodelist;
};

// A boss whose Boss line a segment holds this week.
struct HeldBoss {
  PointAddress boss;  // point 0
  uint32_t segment = 0;
};

struct SegmentReport {
  std::string path;                  // the segment's file as pass 1 found it
  bool merged = false;               // pass 2 read it (a list was written)
  std::optional<PointAddress> boss;  // the first boss; in the point format the host
  SegmentFigures figures;
  std::vector<LeftOutBoss> left_out;  // in the order met
  std::vector<ReportedProblem> problems;
  int32_t last_repaired_line = 0;
  SegmentChanges changes;  // filled only when the list was compared with the old one
};

struct SegmentReports {
  ReportSettings settings;
  std::vector<SegmentReport> segments;  // one per segment list entry
  int current = -1;                     // segment being read, -1 between segments
  ReportPass pass = ReportPass::none;
  int pending_boss_segment = -1;        // segment of the Boss line written last
  // The line last handed to the field checks and the problems kept before it.
  std::string handed_line;
  size_t problems_before_check = 0;
  std::vector<HeldBoss> held_bosses;    // the Boss lines pass 2 read while an old list is compared
  ListComparison comparison;
  // The old list the changes were counted against, empty when there was none.
  std::string compared_with;
  SegmentChanges unheld;                // points of bosses no segment holds any more
};

// A segment list entry starts being scanned (pass 1) or merged (pass 2).
void begin_segment_report(RunServices& ctx, size_t index, ReportPass pass);
// The segment being read is done.
void end_segment_report(RunServices& ctx);
// Pass 1 entered this first boss of the current segment.
void note_segment_boss(RunServices& ctx, const PointAddress& boss);
// Pass 2 read this many lines of the current segment.
void note_segment_lines(RunServices& ctx, int32_t lines);
// Pass 2 wrote and skipped this many points of the current segment.
void note_segment_points(RunServices& ctx, int32_t written, int32_t skipped);
// The kill mask dropped a Boss line of the current segment; status is its boss status.
void note_boss_left_out(RunServices& ctx, const PointAddress& boss, uint8_t status);
// Pass 2 read a good Boss line of the current segment.
void note_boss_held(RunServices& ctx, const PointAddress& boss);
// Pass 2 hands a line to the field checks, and writes it after them.
void note_line_handed(RunServices& ctx, const std::string& line);
void note_line_written(RunServices& ctx, std::string_view line);
// Pass 2 writes this point line (without its line end) of the current segment.
void note_point_written(RunServices& ctx, const PointAddress& point, std::string_view line);
// A Boss line of the current segment was written.
void note_boss_written(RunServices& ctx);

// What became of a line: fate is the reporter's answer, asked whether the
// operator had the line in the editor.
std::string problem_outcome(const ProblemArgs& args, LineFate fate, bool asked);

// Keeps a problem that does not end the run for the current segment, as the
// log shows it before any edit: message is the report line without its line end.
void collect_problem(RunServices& ctx, const ProblemArgs& args, std::string message);
// Notes what became of the line of the problem kept last.
void settle_problem(RunServices& ctx, const ProblemArgs& args, LineFate fate, bool asked);

}  // namespace torvex
