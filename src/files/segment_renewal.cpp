/*
 * Compares a segment's modification date with today's and reports a segment that is too old; a
 * file whose time cannot be had is passed over without a report.
 */
#include "files/segment_renewal.h"

#include <optional>

#include "base/calendar.h"
#include "base/format_text.h"
#include "report/report.h"
#include "report/run_services.h"

namespace torvex {

void check_segment_renewal(RunServices& ctx, const std::string& path, int age_days) {
  if (age_days <= 0) return;
  std::optional<int64_t> mtime = ctx.platform.file_mtime(path);
  if (!mtime) return;
  LocalTime changed = ctx.platform.local_time(*mtime);
  LocalTime today = ctx.platform.local_time(ctx.platform.now());
  // With age_days 14, a segment changed 14 days ago passes and one changed 15 days ago is
  // reported.
  if (days_between(changed, today) <= age_days) return;
  report_problem(ctx, {.code = Problem::segment_not_renewed,
                       .detail = format_text("%s %d-%s-%d", path.c_str(), changed.day, month_name(changed.month),
                                             changed.year)});
}

}  // namespace torvex
