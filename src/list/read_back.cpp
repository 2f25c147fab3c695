/*
 * Decides from the environment whether the read-back checks run, and ends the run when one fails.
 */
#include "list/read_back.h"

#include "base/ascii_text.h"
#include "report/report.h"
#include "report/run_services.h"

namespace torvex {

bool read_back_wanted(RunServices& ctx) {
  std::optional<std::string> value = ctx.platform.environment(kReadBackVariable);
  if (!value) return true;
  // An empty or unknown value leaves the checks on; "NO" switches them off.
  return !(*value == "0" || equals_ignoring_case(*value, "no") || equals_ignoring_case(*value, "off"));
}

void fail_read_back(RunServices& ctx, const std::string& detail) {
  report_fatal(ctx, {.code = Problem::read_back_failed, .detail = detail});
}

}  // namespace torvex
