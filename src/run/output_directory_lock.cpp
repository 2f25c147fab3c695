#include "run/output_directory_lock.h"

#include "report/report.h"
#include "run/path_parts.h"
#include "run/run_context.h"

namespace torvex {
namespace {

constexpr int kProblemAnotherRun = 61;

// The directory as the keeper knows it: the one named with the list, or the
// current directory when the list has none.
std::string shown_directory(RunContext& ctx, const std::string& directory) {
  if (directory.empty()) return ctx.platform.current_directory().value_or(".");
  if (directory.size() > 1 && directory.back() == '/') return directory.substr(0, directory.size() - 1);
  return directory;
}

}  // namespace

void lock_output_directory(RunContext& ctx) {
  std::string directory = split_path(ctx.settings.pointlist_name).directory;
  LockResult result = ctx.platform.lock_directory(directory, &ctx.output_directory_lock);
  if (result == LockResult::busy) {
    report_problem(ctx, {.code = kProblemAnotherRun, .detail = shown_directory(ctx, directory), .fatal = true});
  }
}

}  // namespace torvex
