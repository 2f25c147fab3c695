#include "diff/difference_file.h"

#include <memory>
#include <new>
#include <string>

#include "diff/difference_check.h"
#include "diff/diff_names.h"
#include "diff/diff_pass.h"
#include "diff/diff_window.h"
#include "base/raw_line_reader.h"
#include "report/log.h"
#include "report/report.h"
#include "files/pending_file.h"
#include "list/list_writer.h"
#include "list/old_list_check.h"
#include "report/run_services.h"

namespace torvex {
namespace {


struct DifferenceFiles {
  std::unique_ptr<TextFile> old_list;
  std::unique_ptr<TextFile> new_list;
  std::unique_ptr<PendingFile> pending;  // the difference file until it is published
  std::unique_ptr<TextFile> out;
};

// Opens all three, the difference file under its temporary name; when any
// fails, the last one that failed is reported.
DifferenceFiles open_difference_files(RunServices& ctx, const DifferenceNames& names) {
  DifferenceFiles files;
  files.old_list = TextFile::open(ctx.platform, names.old_list, OpenMode::read);
  files.new_list = TextFile::open(ctx.platform, names.new_list, OpenMode::read);
  files.pending = std::make_unique<PendingFile>(ctx.platform, names.difference_file);
  files.out = files.pending->open(OpenMode::write);
  const std::string* failed = nullptr;
  if (!files.old_list) failed = &names.old_list;
  if (!files.new_list) failed = &names.new_list;
  if (!files.out) failed = &names.difference_file;
  if (failed) report_fatal(ctx, {.code = Problem::file_unopened, .detail = *failed});
  return files;
}

// The header line of a list as it is written into the difference file.
std::string first_line(TextFile& list) {
  std::string text;
  if (!read_raw_line(list, text)) text.assign(1, '\n');
  return text;
}

}  // namespace

bool old_list_passes_check(RunServices& ctx, ListState& list, const std::string& old_list) {
  if (!ctx.platform.is_regular_file(old_list)) return true;
  // Checked already when the reports read it.
  bool checked = list.old_list_checked && old_list == list.old_list_name;
  if (checked ? !list.old_list_failed : list_header_checksum_matches(ctx.platform, old_list)) return true;
  list.old_list_failed = true;
  ProblemArgs problem{.code = Problem::old_list_failed, .detail = old_list};
  // In diff-only mode the difference file is the whole job.
  if (ctx.settings.diff_only_mode) report_fatal(ctx, problem);
  report_problem(ctx, problem);
  return false;
}

void write_difference_file(RunServices& ctx, ListState& list) {
  std::optional<DifferenceNames> names = choose_difference_names(ctx, list.old_list_name);
  if (!names) return;
  if (!old_list_passes_check(ctx, list, names->old_list)) return;
  DifferenceFiles files = open_difference_files(ctx, *names);

  uint32_t slots = difference_window_size(ctx.platform.free_memory());
  if (slots < kMinWindowSlots) report_fatal(ctx, {.code = Problem::no_memory});

  log_message(ctx, format_text("Creating difference file %s\n", names->difference_file.c_str()), kLevelInfo);
  log_message(ctx, format_text("from %s and %s\n", names->old_list.c_str(), names->new_list.c_str()), kLevelInfo);

  // The old header line is replaced by the new one; the commands start at
  // the second line of both lists.
  files.out->write(first_line(*files.old_list));
  files.out->write("D1\nA1\n");
  files.out->write(first_line(*files.new_list));
  {
    DiffWindow window(slots);
    try {
      write_difference_commands(ctx, *files.old_list, *files.new_list, *files.out, window);
    } catch (const std::bad_alloc&) {
      report_fatal(ctx, {.code = Problem::no_memory});
    }
  }

  files.old_list->close();
  files.new_list->close();
  // A difference file that could not be written completely is no success to report.
  if (!finish_file(*files.out)) {
    report_fatal(ctx, {.code = Problem::output_file, .detail = names->difference_file});
  }
  check_difference_file(ctx, *names, *files.pending);
  if (!files.pending->publish()) {
    report_fatal(ctx, {.code = Problem::output_file, .detail = names->difference_file});
  }
  ctx.published.difference_file = true;
}

}  // namespace torvex
