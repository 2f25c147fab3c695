/*
 * Turns the results gathered in ctx.reports into files and messages. The region report comes
 * first, then each segment gets one head that its text report and its netmail share. All text
 * report names go through one list of used base names, so the order of writing decides who gets
 * ".RPT". A report file or message that cannot be written ends the run through fail_report, and
 * the later ones are not written.
 */
#include "files/segment_report_writer.h"

#include <string>
#include <vector>

#include "base/format_text.h"
#include "base/path_parts.h"
#include "files/netmail_message.h"
#include "files/report_files.h"
#include "report/log.h"
#include "report/region_report_text.h"
#include "report/report.h"
#include "report/report_text.h"
#include "report/run_services.h"

namespace torvex {
namespace {

// A netmail report lists at most this many problems.
constexpr size_t kNetmailProblemLimit = 300;
constexpr size_t kReadChunk = 4096;

// The file's size in bytes, or -1 when it cannot be read.
int64_t file_size(Platform& platform, const std::string& path) {
  std::unique_ptr<RawFile> file = platform.open_file(path, OpenMode::read);
  if (!file) return -1;
  char buffer[kReadChunk];
  int64_t size = 0;
  // The size is found by reading to the end and adding up the chunks: 5000 bytes may come as 4096
  // and 904, then 0 ends the count. A read error discards the partial sum.
  for (;;) {
    long count = file->read(buffer, sizeof buffer);
    if (count < 0) return -1;
    if (count == 0) return size;
    size += count;
  }
}

ReportHead report_head(RunServices& ctx, const SegmentReport& segment, std::string_view list_extension,
                       const LocalTime& now) {
  ReportHead head;
  // A segment that was not merged keeps the head's default list name and day number. For a merged
  // one the dot is cut off, ".278" giving "278"; the empty test must come first, since substr(1)
  // on an empty extension would throw.
  if (segment.merged) {
    head.list_name = ctx.settings.list_name;
    head.day_number = list_extension.empty() ? "" : std::string(list_extension.substr(1));
  }
  head.segment_name = segment.path;
  if (std::optional<int64_t> mtime = ctx.platform.file_mtime(segment.path)) {
    LocalTime t = ctx.platform.local_time(*mtime);
    // Without a file time or a valid local time the segment date keeps its default, and the report
    // is still written.
    if (t.valid) head.segment_date = report_date(t.day, t.month, t.year, t.hour, t.minute);
  }
  head.segment_size = file_size(ctx.platform, segment.path);
  head.run_date = report_date(now.day, now.month, now.year, now.hour, now.minute);
  return head;
}

[[noreturn]] void fail_report(RunServices& ctx, const std::string& path) {
  report_fatal(ctx, {.code = Problem::output_file, .name = path, .detail = path});
}

void send_netmail(RunServices& ctx, const SegmentReport& segment, const ReportHead& head, const LocalTime& now) {
  const ReportSettings& settings = ctx.reports.settings;
  // The boss is the addressee, so without one there is only a log line and the run goes on; the
  // segment's text report does not depend on it.
  if (!segment.boss) {
    log_message(ctx, format_text("No Boss line in %s: no netmail report.\n", segment.path.c_str()), kLevelNotable);
    return;
  }
  PathParts parts = split_path(segment.path);
  NetmailMessage message;
  message.from_name = "TORVEX";
  message.to_name = "Sysop";
  message.subject = "Pointlist segment " + parts.base + parts.extension + ": " + report_summary(segment);
  message.from = settings.netmail_from;
  message.to = *segment.boss;
  message.written = now;
  message.lines = report_lines(head, segment, kNetmailProblemLimit, ctx.reports.compared_with);
  if (!write_netmail(ctx.platform, settings.netmail_directory, std::move(message))) {
    // The problem names the directory with a pattern, as no single message file name is at hand
    // here.
    fail_report(ctx, path_in_directory(settings.netmail_directory, "*.msg"));
  }
}

// The region report, named for the list's base name, which it takes from
// the names of the segment reports.
void write_region_report(RunServices& ctx, std::string_view list_extension, const LocalTime& now,
                         std::vector<std::string>& used_names) {
  const std::string& list_path = ctx.settings.pointlist_name;
  std::string name = report_file_name(list_path, used_names);
  RegionHead head;
  head.list_name = ctx.settings.list_name;
  head.day_number = list_extension.empty() ? "" : std::string(list_extension.substr(1));
  head.list_file = list_path;
  head.run_date = report_date(now.day, now.month, now.year, now.hour, now.minute);
  std::string path = path_in_directory(ctx.reports.settings.reports_directory, name);
  if (!write_text_report(ctx.platform, path, region_report_lines(head, ctx.reports))) fail_report(ctx, path);
}

}  // namespace

void write_segment_reports(RunServices& ctx, std::string_view list_extension) {
  const ReportSettings& settings = ctx.reports.settings;
  if (!settings.wanted()) return;
  // Read once, so that every report of the run carries the same date and time.
  LocalTime now = ctx.platform.local_time(ctx.platform.now());
  std::vector<std::string> used_names;
  const bool list_written = !ctx.settings.check_only_run && !ctx.settings.diff_only_mode;
  if (!settings.reports_directory.empty() && list_written) {
    // Must run before the loop: with used_names still empty the list PNTLIST.278 gets PNTLIST.RPT,
    // and a segment with the base name PNTLIST then gets PNTLIST.RP1.
    write_region_report(ctx, list_extension, now, used_names);
  }
  for (const SegmentReport& segment : ctx.reports.segments) {
    ReportHead head = report_head(ctx, segment, list_extension, now);
    if (!settings.reports_directory.empty()) {
      std::string name = report_file_name(segment.path, used_names);
      // An empty name means the hundred names of this base are used up: the text report is left
      // out, but the netmail below is still sent.
      if (!name.empty()) {
        std::string path = path_in_directory(settings.reports_directory, name);
        std::vector<std::string> lines = report_lines(head, segment, kAllProblems, ctx.reports.compared_with);
        if (!write_text_report(ctx.platform, path, lines)) fail_report(ctx, path);
      }
    }
    if (!settings.netmail_directory.empty()) send_netmail(ctx, segment, head, now);
  }
}

}  // namespace torvex
