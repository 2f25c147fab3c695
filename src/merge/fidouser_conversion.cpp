#include "merge/fidouser_conversion.h"

#include <optional>

#include "base/settings.h"
#include "platform/text_file.h"
#include "report/log.h"
#include "report/report.h"
#include "base/path_parts.h"
#include "report/run_services.h"

namespace torvex {
namespace {

constexpr int kHighestSuccess = 10;

// The directory part of a path without its trailing "/" ("/" itself stays);
// empty when the path has none.
// A path relative to the run's directory, as seen from another directory.
std::string anchored(const std::string& path, const std::string& run_directory) {
  if (path.empty() || path[0] == '/' || path == kNoneMark) return path;
  return run_directory + (run_directory.ends_with('/') ? "" : "/") + path;
}

}  // namespace

std::vector<std::string> converter_arguments(const std::string& source, const std::string& target,
                                             const std::string& nodelist_name) {
  const std::string nodelist = nodelist_name == kNoneMark ? std::string() : nodelist_name;
  return {"PCMERGE", "p=" + source, "f=" + target, "n=" + nodelist, "l", "m", "-o", "x=[boss]"};
}

void convert_fidouser_list(RunServices& ctx, const std::string& segment_path) {
  Platform& platform = ctx.platform;
  std::optional<std::string> remembered = platform.current_directory();
  if (!remembered) report_fatal(ctx, {.code = Problem::directory});

  PathParts parts = split_path(segment_path);
  std::string directory = directory_of(segment_path);
  std::string source = parts.base + parts.extension;
  std::string target = parts.base + ".STL";

  // A segment without a directory part is converted where the program runs.
  log_message(ctx, format_text("Chanching working directory to %s\n", directory.empty() ? "." : directory.c_str()),
              kLevelInfo);
  if (!directory.empty() && !platform.change_directory(directory)) {
    report_fatal(ctx, {.code = Problem::directory, .detail = directory});
  }
  log_message(ctx, format_text("Calling PcMerge to convert %s to %s\n", source.c_str(), target.c_str()), kLevelInfo);

  // Names relative to the run's directory must still find their files from
  // the segment's directory, where the converter runs.
  std::string program = ctx.settings.pcmerge_path;
  std::string nodelist = ctx.settings.nodelist_name;
  if (!directory.empty()) {
    program = anchored(program, *remembered);
    nodelist = anchored(nodelist, *remembered);
  }
  close_log_file(ctx);
  int result = program.empty() ? -1 : platform.run_program(program, converter_arguments(source, target, nodelist));
  bool back = platform.change_directory(*remembered);

  if (ctx.settings.log_mode != 0) {
    ctx.log.file = TextFile::open(platform, ctx.settings.log_file_name, OpenMode::append);
    if (!ctx.log.file) report_fatal(ctx, {.code = Problem::log_file, .detail = ctx.settings.log_file_name});
  }
  if (!back) report_fatal(ctx, {.code = Problem::directory, .detail = *remembered});
  // A converter stopped by the run's stop signal failed for that reason.
  platform.check_stop();
  if (result < 0 || result > kHighestSuccess) report_fatal(ctx, {.code = Problem::converter_failed, .number = result});
  log_message(ctx, format_text("Returning to Torvex in directory %s...\n", remembered->c_str()), kLevelInfo);
}

}  // namespace torvex
