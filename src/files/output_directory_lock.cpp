#include "files/output_directory_lock.h"

#include "base/path_parts.h"
#include "files/pending_file.h"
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
  PathParts list = split_path(ctx.settings.pointlist_name);
  std::unique_ptr<DirectoryLock> lock;
  LockResult result = ctx.platform.lock_directory(list.directory, &lock);
  if (result == LockResult::busy) {
    report_fatal(ctx, {.code = Problem::another_run, .detail = shown_directory(ctx, list.directory)});
  }
  // What a run that was killed left of the list and the phone list under
  // their temporary names: with the lock held no other run is writing them.
  if (result == LockResult::locked) {
    remove_leftover_files(ctx.platform, list.directory, list.base.empty() ? std::string(kDefaultListName) : list.base);
  }
  return lock;
}

}  // namespace torvex
