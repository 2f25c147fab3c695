/*
 * Reads a number of days from an environment variable, returning 0 when it is unset or empty and
 * ending the run when it is unusable.
 */
#include "config/segment_age.h"

#include <optional>
#include <string>

#include "base/number_reader.h"
#include "report/report.h"
#include "report/run_services.h"

namespace torvex {

int read_segment_age(RunServices& ctx) {
  std::optional<std::string> value = ctx.platform.environment(kSegmentAgeVariable);
  if (!value || value->empty()) return 0;
  size_t pos = 0;
  // Holding the number one past the ceiling lets a huge value fail the range test.
  int64_t days = read_digits_held(*value, pos, kSegmentAgeCeiling + 1);
  if (pos == value->size() && days >= 1 && days <= kSegmentAgeCeiling) return static_cast<int>(days);
  report_fatal(ctx, {.code = Problem::file_unopened,
                     .detail = std::string(kSegmentAgeVariable) + "=" + *value +
                               " (not a whole number from 1 to 3650)"});
}

}  // namespace torvex
