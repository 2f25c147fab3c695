#include "run/run_driver.h"

#include <cstdlib>

#include "base/calendar.h"
#include "base/fatal.h"
#include "base/version.h"
#include "config/config_file.h"
#include "config/options.h"
#include "config/report_environment.h"
#include "config/segment_age.h"
#include "diff/difference_file.h"
#include "diff/list_changes.h"
#include "files/input_files.h"
#include "files/magic_files.h"
#include "files/output_directory_lock.h"
#include "files/segment_status.h"
#include "files/segment_renewal.h"
#include "files/segment_report_writer.h"
#include "list/list_writer.h"
#include "list/written_list_check.h"
#include "merge/segment_merge.h"
#include "nodelist/bossless_check.h"
#include "platform/text_input.h"
#include "report/log.h"
#include "report/report.h"
#include "report/segment_reports.h"
#include "run/run_context.h"
#include "scan/segment_scan.h"

namespace torvex {
namespace {

constexpr uint64_t kMemoryKeptFree = 5000;
constexpr uint64_t kBytesPerBoss = 10;
// A process ended by a signal shows to a shell as this plus its number.
constexpr int kSignalStatusBase = 128;

// The problem that ends the run for an option item that failed.
Problem option_problem(OptionResult result) {
  return result == OptionResult::expansion_failed ? Problem::unknown_variable : Problem::bad_option;
}

// "--help" and "--version" are what a Linux user tries first; they count
// only as the only argument, so every other item keeps its option meaning.
bool is_usage_request(const std::vector<std::string>& args) {
  // Only the first character decides for the short forms, so "h", "?" and "Hxyz" all match while
  // "-h" does not.
  if (args.size() != 2 || args[1].empty()) return false;
  char first = args[1][0];
  return first == '?' || first == 'h' || first == 'H' || args[1] == "--help";
}

// The banner is the version line, so nothing more is printed.
bool is_version_request(const std::vector<std::string>& args) {
  return args.size() == 2 && args[1] == "--version";
}

void read_settings(RunContext& ctx, const std::vector<std::string>& args) {
  std::string line;
  if (std::optional<OptionFailure> failure = load_config_file(ctx, line, kConfigLineSize)) {
    ctx.platform.console_write(format_text("Error reading config file, line %d.\n", failure->position));
    report_fatal(ctx, {.code = option_problem(failure->result), .detail = line});
  }
  if (args.size() > 1) {
    // Here position is an index into args; for the config file above it is a line number.
    if (std::optional<OptionFailure> failure = apply_command_line(ctx, args)) {
      report_fatal(ctx, {.code = option_problem(failure->result),
                         .detail = args[static_cast<size_t>(failure->position)]});
    }
  }
}

void open_log(RunContext& ctx) {
  // With log mode 0 no log file is opened and no header line is written.
  if (ctx.settings.log_mode == 0) return;
  if (!open_log_file(ctx)) {
    report_fatal(ctx, {.code = Problem::log_file, .detail = ctx.settings.log_file_name});
  }
  LocalTime today = ctx.platform.local_time(ctx.platform.now());
  ctx.log.file->write(format_text("\n----------  %d-%s-%d, TORVEX v %s\n", today.day, month_name(today.month),
                                  today.year, kVersion));
}

void create_boss_table(RunContext& ctx) {
  uint64_t free = ctx.platform.free_memory();
  // Free memory above 32 bits is clamped, because a plain cast would keep only the low bits and
  // could make a large machine look nearly full.
  uint32_t free32 = free > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(free);
  // The comparison comes first because the unsigned subtraction would wrap below 5000. With 65000
  // bytes free the result is (65000 - 5000) / 10 = 6000 bosses; with less than 15000 it falls
  // under the minimum of 1000 and the run ends.
  uint32_t capacity = free32 < kMemoryKeptFree ? 0 : static_cast<uint32_t>((free32 - kMemoryKeptFree) / kBytesPerBoss);
  if (capacity < kMinBossCapacity) report_fatal(ctx, {.code = Problem::no_memory});
  // The upper limit equals the size of the boss order array, so every record index has a position
  // there.
  if (capacity > kMaxBossCapacity) {
    capacity = kMaxBossCapacity;
    // Both branches print only the start of a line that the next write completes, giving "Plenty
    // of memory" or "Memory".
    ctx.platform.console_write("\nPlenty of m");
  } else {
    ctx.platform.console_write("\nM");
  }
  ctx.platform.console_write(format_text("emory for about %u bosses.\n", capacity));
  if (!allocate_boss_table(ctx.bosses, capacity)) report_fatal(ctx, {.code = Problem::no_memory});
}

// Pass 1 makes and removes no file, so listings holds each directory's
// listing once for all its segments (and for the list name after it). A
// segment older than segment_age days is reported once, here.
void run_pass_one(RunContext& ctx, DirectoryListings& listings, int segment_age) {
  std::vector<std::string>& segments = ctx.settings.segment_list;
  for (size_t i = 0; i < segments.size(); ++i) {
    std::string path;
    resolve_input_file(ctx, path, segments[i], "", ".LST", Problem::segment_not_found, false, &listings);
    // Noted before the read, so that a change while pass 1 reads shows too.
    note_segment_status(ctx, ctx.merge.segment_statuses, i, segments[i]);
    std::unique_ptr<TextFile> file = open_text_input(ctx.platform, segments[i]);
    if (!file) report_fatal(ctx, {.code = Problem::segment_unopened, .detail = segments[i]});
    ctx.log.message_buffer = format_text("Pass1, scanning segment: %s ", segments[i].c_str());
    begin_segment_report(ctx, i, ReportPass::scan);
    int32_t points = 0;
    ctx.merge.segment_formats[i] = scan_segment(ctx, ctx.bosses, std::move(file), segments[i], &points);
    // Pass 2 tells of a segment that gives no points; a check-only run has
    // no pass 2, and there keepers check their segments.
    if (points == 0 && ctx.settings.check_only_run) {
      report_problem(ctx, {.code = Problem::segment_without_points, .detail = segments[i]});
    }
    check_segment_renewal(ctx, segments[i], segment_age);
    end_segment_report(ctx);
  }
}

void run_stages(RunContext& ctx, const std::vector<std::string>& args) {
  read_settings(ctx, args);
  ctx.output_directory_lock = lock_output_directory(ctx);
  open_log(ctx);
  read_report_environment(ctx, ctx.reports.settings);
  const int segment_age = read_segment_age(ctx);
  create_boss_table(ctx);
  ctx.list.points_read = 0;
  ctx.bosses.count = 0;
  Settings& settings = ctx.settings;
  if (settings.segment_list.empty() && !settings.diff_only_mode) {
    report_fatal(ctx, {.code = Problem::no_segment});
  }

  DirectoryListings listings;
  run_pass_one(ctx, listings, segment_age);

  std::string path;
  resolve_input_file(ctx, path, settings.pointlist_name, kDefaultListName, ".???", std::nullopt, false, &listings);
  settings.pointlist_name = path;

  if (settings.diff_only_mode) {
    log_message(ctx, "Diff debug mode. Only generation of diff file.\n", kLevelInfo);
  } else {
    log_message(ctx, "Sorting bosses..\n", kLevelInfo);
    sort_boss_order(ctx.bosses, 0, ctx.bosses.count);
    if (settings.nodelist_name == kNoneMark || settings.skip_nodelist_check) {
      settings.nodelist_not_checked = true;
    } else {
      check_bossless_points(ctx, ctx.bosses);
    }
    if (!settings.check_only_run) {
      check_segments_unchanged(ctx, ctx.merge.segment_statuses, settings.segment_list);
      write_list_head(ctx, ctx.list);
      start_list_comparison(ctx, ctx.list);
      PassTwo pass{ctx.merge, ctx.list, ctx.bosses, ctx.validate};
      merge_segments(ctx, pass);
      write_list_tail(ctx, ctx.list);
      check_written_list(ctx, ctx.list);
      publish_list(ctx, ctx.list);
    }
  }

  release_boss_table(ctx.bosses);
  if (settings.difference_file_switch && !settings.check_only_run) write_difference_file(ctx, ctx.list);
  if (!settings.magic_list.empty() && !settings.diff_only_mode) update_magic_files(ctx);
  finish_list_comparison(ctx, ctx.list);
  write_segment_reports(ctx, ctx.list.list_extension);

  int64_t elapsed = ctx.platform.now() - ctx.start_time;
  log_message(ctx,
              format_text("TORVEX completed, elapsed time: %ld:%02ld:%02ld\n", static_cast<long>(elapsed / 3600),
                          static_cast<long>((elapsed / 60) % 60), static_cast<long>(elapsed % 60)),
              kLevelInfo);
}

// Reports the stop as a fatal problem, deletes what the run had not
// published yet (its files go with the context) and ends by the signal.
int stop_run(std::unique_ptr<RunContext> ctx, int number) {
  Platform& platform = ctx->platform;
  platform.begin_stop_cleanup();
  try {
    report_fatal(*ctx, {.code = Problem::stopped_by_signal, .detail = platform.signal_name(number)});
  } catch (const FatalExit&) {
  }
  ctx.reset();
  platform.end_by_signal(number);
  return kSignalStatusBase + number;
}

}  // namespace

int run_torvex(Platform& platform, const std::vector<std::string>& args) {
  auto ctx = std::make_unique<RunContext>(platform);
  ctx->start_time = platform.now();
  platform.console_write(format_text("\nTORVEX %s, Torvex utility\n", kVersion));
  ctx->bosses.reset_order();
  ctx->settings.speed_list = {};
  if (is_usage_request(args)) {
    show_usage(*ctx);
    return 0;
  }
  if (is_version_request(args)) return 0;
  platform.watch_stop_signals();
  try {
    run_stages(*ctx, args);
  } catch (const FatalExit& fatal) {
    return fatal.code;
  } catch (const StopSignal& stop) {
    return stop_run(std::move(ctx), stop.number);
  }
  close_log_file(*ctx);
  return 0;
}

}  // namespace torvex
