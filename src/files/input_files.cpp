/*
 * Turns a configured name into a search pattern, takes the newest acceptable match and can then
 * hold its age against the limit. Resolving calls the age check only once the name holds the found
 * path. The time comparison stands apart and shares just the readable-time helper with the age
 * check. Failures go to report_fatal, and the code after those calls relies on it not returning.
 */
#include "files/input_files.h"

#include <optional>

#include "files/newest_file.h"
#include "report/log.h"
#include "report/operator.h"
#include "report/report.h"
#include "base/calendar.h"
#include "base/path_parts.h"
#include "report/run_services.h"

namespace torvex {
namespace {

constexpr int kAnswerSeconds = 300;
// Added before the age is cut to whole days.
constexpr int64_t kAgeRounding = 42200;

// The modification time of a file that can be opened, else nullopt.
std::optional<int64_t> readable_file_time(Platform& platform, const std::string& path) {
  // The file is opened only as a test of readability; the result is dropped at once.
  if (!platform.open_file(path, OpenMode::read)) return std::nullopt;
  return platform.file_mtime(path);
}

}  // namespace

void resolve_input_file(RunServices& ctx, std::string& out, std::string& name, std::string_view default_base,
                        std::string_view default_ext, std::optional<Problem> missing, bool age_check,
                        DirectoryListings* listings, std::string_view passed_over) {
  PathParts parts = split_path(name);
  if (parts.base.empty()) {
    parts.base = std::string(default_base);
    parts.extension = std::string(default_ext);
  } else if (parts.extension.empty()) {
    parts.extension = ".???";
  }
  out = join_path(parts);

  std::string found;
  std::string first_match;
  // A path of 79 characters is still searched; at 80 the search is skipped, first_match stays
  // empty and the problem names the configured text.
  bool fits = out.size() <= kMaxPathLength;
  if (!fits || find_newest_file(ctx.platform, out, found, &first_match, listings, passed_over) != 0) {
    if (!missing) {
      name.clear();
      return;
    }
    // When only excluded files matched, the first of them is named: it
    // shows the operator why the file that is there was not taken.
    std::string detail = first_match.empty() ? name : first_match;
    report_fatal(ctx, {.code = *missing, .detail = detail});
  }

  // The search returns a bare file name, so the pattern's directory goes back in front.
  out = parts.directory + found;
  name = out;
  if (age_check) check_file_age(ctx, name);
}

void check_file_age(RunServices& ctx, const std::string& path) {
  std::optional<int64_t> mtime = readable_file_time(ctx.platform, path);
  if (!mtime) report_fatal(ctx, {.code = Problem::read_failed, .detail = path});
  // With 86400 seconds to a day, 8 days and 44199 seconds still count as 8 and pass; one second
  // more makes 9 and asks. A time in the future passes too.
  int64_t age = (ctx.platform.now() - *mtime + kAgeRounding) / kSecondsPerDay;
  if (age <= kMaxListAgeDays) return;

  log_message(ctx, format_text("Warning: %s is older than %d days.\n", path.c_str(), kMaxListAgeDays),
              kLevelNotable);
  if (ask_yes_no(ctx, "Continue? (Y/N) ", kAnswerSeconds)) return;
  report_fatal(ctx, {.code = Problem::operator_abort});
}

int compare_file_times(RunServices& ctx, const std::string& a, const std::string& b) {
  // When a cannot be opened the answer is given before b is looked at, so a missing b ends the run
  // only if a exists.
  if (!ctx.platform.open_file(a, OpenMode::read)) return -1;
  std::optional<int64_t> time_a = ctx.platform.file_mtime(a);
  if (!time_a) report_fatal(ctx, {.code = Problem::read_failed, .detail = a});
  std::optional<int64_t> time_b = readable_file_time(ctx.platform, b);
  if (!time_b) report_fatal(ctx, {.code = Problem::read_failed, .detail = b});
  if (*time_a < *time_b) return -1;
  return *time_a > *time_b ? 1 : 0;
}

}  // namespace torvex
