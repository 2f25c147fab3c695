/*
 * Keeps one file status per segment list position and compares it with a fresh one later; the
 * first difference ends the run.
 */
#include "files/segment_status.h"

#include "report/report.h"
#include "report/run_services.h"

namespace torvex {

void note_segment_status(RunServices& ctx, SegmentStatuses& statuses, size_t index, const std::string& path) {
  // Grows to fit the index, so positions may be noted in any order; 3 on an empty list makes four
  // entries.
  if (statuses.noted.size() <= index) statuses.noted.resize(index + 1);
  statuses.noted[index] = ctx.platform.file_status(path);
}

void check_segment_unchanged(RunServices& ctx, const SegmentStatuses& statuses, size_t index, const std::string& path) {
  if (index >= statuses.noted.size()) return;
  if (ctx.platform.file_status(path) != statuses.noted[index]) {
    report_fatal(ctx, {.code = Problem::segment_changed, .detail = path});
  }
}

void check_segments_unchanged(RunServices& ctx, const SegmentStatuses& statuses, const std::vector<std::string>& paths) {
  for (size_t i = 0; i < paths.size(); ++i) check_segment_unchanged(ctx, statuses, i, paths[i]);
}

}  // namespace torvex
