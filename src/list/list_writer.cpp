#include "list/list_writer.h"

#include "files/backup_rotation.h"
#include "files/pending_file.h"
#include "list/written_list_check.h"
#include "list/read_back.h"
#include "files/input_files.h"
#include "files/name_case.h"
#include "platform/text_input.h"
#include "report/log.h"
#include "report/report.h"
#include "base/fatal.h"
#include "list/list_checksum.h"
#include "base/number_reader.h"
#include "base/path_parts.h"
#include "report/run_services.h"
#include "base/cut_line_reader.h"
#include "base/version.h"

namespace torvex {
namespace {


// Header and trailer lines are read at this size; a line that gets ";S "
// in front is kept whole, not cut.
constexpr size_t kCommentLineSize = 254;
// A dot and at most four characters.
constexpr size_t kListExtensionWidth = 5;
constexpr std::string_view kChecksumPlaceholder = "00000\n";
constexpr char kEndOfFileMark = 26;
constexpr char kEscape = 27;


[[noreturn]] void fail_output_file(RunServices& ctx, const std::string& path) {
  report_fatal(ctx, {.code = Problem::output_file, .name = path, .detail = path});
}

// Backs up the list that the new one will replace: it gets the ".BAK" name
// as well and stays in its place until the new list is renamed over it. A
// list cut short by an earlier run (no end-of-file mark, a wrong checksum)
// is no backup: it becomes ".BAD" and the good ".BAK" stays.
void back_up_old_list(RunServices& ctx, const ListState& list, const std::string& target) {
  Platform& platform = ctx.platform;
  const std::string& bak_name = list.bak_name;
  if (!platform.is_regular_file(target)) return;
  if (find_file_fault(platform, target, std::nullopt)) {
    std::string bad_name = change_extension(target, kFailedFileExtension);
    if (platform.rename_file(target, bad_name)) {
      log_message(ctx, format_text("%s renamed %s\n", target.c_str(), bad_name.c_str()), kLevelInfo);
    }
    return;
  }
  if (std::optional<BackupFailure> failure = back_up_file(platform, target, bak_name)) {
    report_fatal(ctx, {.code = failure->problem, .detail = failure->name});
  }
  log_message(ctx, format_text("%s renamed %s\n", target.c_str(), bak_name.c_str()), kLevelInfo);
}

// Chooses the new list's name and number, backs up the old list, notes the
// old list for the difference file and opens the new list and, when asked
// for at list time, the phone list file, both under temporary names.
void open_new_list(RunServices& ctx, ListState& list) {
  Settings& settings = ctx.settings;
  list.days = next_list_day(ctx.platform);
  int start = list_start_value(list.days, settings.day_number_mode);

  PathParts parts = split_path(settings.pointlist_name);
  if (parts.extension == ".???") {  // no list exists yet
    parts.extension = format_text(".%03d", start);
    settings.pointlist_name = join_path(parts);
  }
  list.list_extension = parts.extension.substr(0, kListExtensionWidth);
  int previous = numbered_extension_value(parts.extension).value_or(-1);
  if (previous < 0) {
    // A list with a non-numeric extension keeps its name from run to run.
    list.previous_number = 0;
    settings.day_number_mode = 0;
  } else {
    list.previous_number = previous;
  }

  const int mode = settings.day_number_mode;
  if (mode == 3) {
    list.day_number = list.previous_number + 1;
  } else if (mode != 0) {
    list.day_number = start;
  }
  if (mode != 0) list.list_extension = format_text(".%03d", list.day_number);

  list.bak_name = change_extension(settings.pointlist_name, ".BAK");
  std::string new_name =
      mode == 0 ? settings.pointlist_name : change_extension(settings.pointlist_name, list.list_extension);
  back_up_old_list(ctx, list, new_name);

  // The list being replaced is still there, but is not last week's list.
  std::string pattern;
  list.old_list_name = change_extension(settings.pointlist_name, ".???");
  PathParts replaced = split_path(new_name);
  resolve_input_file(ctx, pattern, list.old_list_name, kDefaultListName, ".???", std::nullopt, false, nullptr,
                     replaced.base + replaced.extension);

  settings.pointlist_name = new_name;
  list.pending_list = std::make_unique<PendingFile>(ctx.platform, new_name);
  list.file = list.pending_list->open(OpenMode::write_read);
  if (!list.file) fail_output_file(ctx, new_name);

  list.phone_file_name = change_extension(new_name, ".FON");
  if (settings.phone_file_mode > 0) open_phone_list(ctx, list);
  log_message(ctx, format_text("Writing output to %s\n", new_name.c_str()), kLevelInfo);
}

void write_list_line(ListState& list, std::string_view text) {
  write_list_text(text, *list.file);
}

// Copies a header or trailer file into the list as comment lines. The
// setting holds the none mark for no file, or is filled with the default
// name (the list's name with default_ext) when empty.
void copy_comment_file(RunServices& ctx, ListState& list, std::string& setting, std::string_view default_ext,
                       std::string_view reading_message) {
  if (setting == kNoneMark) return;
  if (setting.empty()) setting = change_extension(ctx.settings.pointlist_name, default_ext);
  std::string path = find_name_ignoring_case(ctx.platform, setting);
  std::unique_ptr<TextFile> file = open_text_input(ctx.platform, path);
  if (!file) {
    report_problem(ctx, {.code = Problem::comment_file_missing, .detail = setting});
    return;
  }
  log_message(ctx, std::string(reading_message) + path + "\n", kLevelInfo);
  std::string line;
  std::string comment;
  while (read_cut_line(line, kCommentLineSize, *file)) {
    if (!line.empty() && line[0] == ';') {
      comment = line;
    } else {
      comment = ";S";
      if (!line.empty()) comment.append(" ").append(line);
    }
    if (!comment.empty() && comment.back() == kEscape) comment.pop_back();
    comment += '\n';
    write_list_line(list, comment);
  }
  file->close();
}

}  // namespace

void write_list_head(RunServices& ctx, ListState& list) {
  open_new_list(ctx, list);
  Settings& settings = ctx.settings;

  std::string day_number_text = list.list_extension.empty() ? "" : list.list_extension.substr(1);
  list.file->write(list_header_line(list.days, settings.day_number_mode, settings.list_name,
                                    day_number_text));
  list.placeholder_position = list.file->tell();
  list.file->write(kChecksumPlaceholder);
  list.checksum.start(*list.file);

  write_list_line(list, format_text(";S Created by TORVEX %s\n", kVersion));
  if (!settings.nodelist_not_checked) {
    PathParts nodelist = split_path(settings.nodelist_name);
    write_list_line(list, format_text(";S Checked against nodelist : %s%s\n", nodelist.base.c_str(),
                                      nodelist.extension.c_str()));
  }
  write_list_line(list, ";S\n");
  copy_comment_file(ctx, list, settings.header_file_name, ".H", "Reading header file ");
}

void write_list_tail(RunServices& ctx, ListState& list) {
  Settings& settings = ctx.settings;
  log_message(ctx,
              format_text("%ld Points read from %d segments.\n", static_cast<long>(list.points_read),
                          static_cast<int>(settings.segment_list.size())),
              kLevelInfo);
  copy_comment_file(ctx, list, settings.trailer_file_name, ".T", "Reading trailer file ");

  const unsigned checksum = list.checksum.value(*list.file);
  list.checksum.stop(*list.file);
  list.file->write_raw(std::string_view(&kEndOfFileMark, 1));
  bool written = list.file->seek(list.placeholder_position);
  written = written && list.file->write(format_text("%05u", checksum));
  written = finish_file(*list.file) && written;
  list.file.reset();
  if (!written) {
    // A list cut short by a full disk carries a wrong checksum; it must not
    // stand in for a list. The old list keeps its name.
    list.pending_list.reset();
    fail_output_file(ctx, settings.pointlist_name);
  }

  log_message(ctx, format_text("%ld Points written.\n", static_cast<long>(list.points_written)), kLevelInfo);
  long skipped = static_cast<long>(list.points_read) - static_cast<long>(list.points_written);
  if (skipped != 0) log_message(ctx, format_text("%ld Points skipped.\n", skipped), kLevelInfo);
  log_message(ctx, format_text("Checksum : %05u\n", checksum), kLevelInfo);
}

void open_phone_list(RunServices& ctx, ListState& list) {
  list.pending_phone = std::make_unique<PendingFile>(ctx.platform, list.phone_file_name);
  list.phone_file = list.pending_phone->open(OpenMode::write);
  if (!list.phone_file) fail_output_file(ctx, list.phone_file_name);
}

void publish_list(RunServices& ctx, ListState& list) {
  if (list.pending_list) {
    if (!list.pending_list->publish()) fail_output_file(ctx, list.pending_list->final_name());
    list.pending_list.reset();
    ctx.published.list = true;
  }
  if (!list.phone_file) return;
  // The phone list is complete with the list it was written from.
  bool written = finish_file(*list.phone_file);
  list.phone_file.reset();
  if (!written || !list.pending_phone->publish()) {
    list.pending_phone.reset();
    fail_output_file(ctx, list.phone_file_name);
  }
  list.pending_phone.reset();
}

}  // namespace torvex
