/*
 * Decides from an environment variable whether the read-back is wanted, and reports its failure as
 * problem 60.
 */
#include "run/read_back.h"

#include "report/report.h"
#include "run/ascii_text.h"
#include "run/fatal.h"
#include "run/run_context.h"

namespace torvex {
namespace {
constexpr int kProblemReadBack = 60;
}

// On by default: only "0", "no" and "off" in either case turn it off, so an empty value leaves it
// on.
bool read_back_wanted(RunContext& ctx) {
  std::optional<std::string> value = ctx.platform.environment(kReadBackVariable);
  if (!value) return true;
  return !(*value == "0" || equals_ignoring_case(*value, "no") || equals_ignoring_case(*value, "off"));
}

void fail_read_back(RunContext& ctx, const std::string& detail) {
  report_problem(ctx, {.code = kProblemReadBack, .detail = detail, .fatal = true});
  throw FatalExit{kProblemReadBack};  // not reached: a fatal report ends the run itself
}

}  // namespace torvex
