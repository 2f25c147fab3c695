#include "files/output_directory_lock.h"

#include "base/path_parts.h"
#include "report/report.h"
#include "report/run_services.h"

namespace torvex {
namespace {

// The directory as the keeper knows it: the one named with the list, or the
// current directory when the list has none.
std::string shown_directory(RunServices& ctx, const std::string& directory) {
  if (directory.empty()) return ctx.platform.current_directory().value_or(".");
  if (directory.size() > 1 && directory.back() == '/') return directory.substr(0, directory.size() - 1);
  return directory;
}

}  // namespace

std::unique_ptr<DirectoryLock> lock_output_directory(RunServices& ctx) {
  std::string directory = split_path(ctx.settings.pointlist_name).directory;
  std::unique_ptr<DirectoryLock> lock;
  if (ctx.platform.lock_directory(directory, &lock) == LockResult::busy) {
    report_fatal(ctx, {.code = Problem::another_run, .detail = shown_directory(ctx, directory)});
  }
  return lock;
}

}  // namespace torvex
