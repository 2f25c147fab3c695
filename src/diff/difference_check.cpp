#include "diff/difference_check.h"

#include <memory>

#include "base/format_text.h"
#include "base/path_parts.h"
#include "base/number_reader.h"
#include "base/raw_line_reader.h"
#include "diff/diff_names.h"
#include "list/read_back.h"
#include "report/run_services.h"

namespace torvex {
namespace {

struct Command {
  char letter = 0;  // 'A', 'C' or 'D'
  long count = 0;
};

// A command line: its letter, a count above 0 in digits, the line feed.
std::optional<Command> parse_command(const std::string& line) {
  if (line.size() < 3 || line.back() != '\n') return std::nullopt;
  Command command{line[0], 0};
  if (command.letter != 'A' && command.letter != 'C' && command.letter != 'D') return std::nullopt;
  constexpr int64_t kCountLimit = 100000000;  // far above any list; keeps the count in range
  std::string_view digits = std::string_view(line).substr(1, line.size() - 2);
  size_t pos = 0;
  int64_t count = read_digits_held(digits, pos, kCountLimit);
  if (pos != digits.size() || count == 0 || count >= kCountLimit) return std::nullopt;
  command.count = static_cast<long>(count);
  return command;
}

// Walks the new list along the lines the difference file rebuilds.
class Rebuild {
 public:
  explicit Rebuild(TextFile& new_list) : new_list_(new_list) {}

  // The next rebuilt line; a fault when it is not the new list's next read.
  std::optional<std::string> take(const std::string& line) {
    ++lines_;
    if (!read_raw_line(new_list_, expected_)) {
      return format_text("line %ld of the rebuilt list is past the end of the new list", lines_);
    }
    if (expected_ != line) return format_text("line %ld of the rebuilt list differs", lines_);
    return std::nullopt;
  }

  // Lines of the old list copied unchanged, at most count: the run of them
  // that the new list holds next with the same bytes is passed over in both
  // at once. Returns how many were passed.
  long pass_copied_lines(TextFile& old_list, long count) {
    const long passed = static_cast<long>(
        TextFile::pass_equal_lines(old_list, new_list_, kListLinePiece, static_cast<size_t>(count)));
    lines_ += passed;
    return passed;
  }

  // A fault when the new list goes on after the last rebuilt line.
  std::optional<std::string> finish() {
    if (read_raw_line(new_list_, expected_)) {
      return format_text("the rebuilt list ends after line %ld, the new list goes on", lines_);
    }
    return std::nullopt;
  }

 private:
  TextFile& new_list_;
  std::string expected_;
  long lines_ = 0;
};

}  // namespace

std::optional<std::string> find_difference_fault(TextFile& old_list, TextFile& difference, TextFile& new_list) {
  std::string diff_line;
  std::string old_line;
  long diff_number = 1;
  if (!read_raw_line(difference, diff_line)) return std::string("the difference file is empty");
  if (!read_raw_line(old_list, old_line) || old_line != diff_line) {
    return std::string("its first line is not the old list's first line");
  }
  // The commands start at the old list's first line again ("D1" takes it out).
  if (!old_list.seek(0)) return std::string("the old list cannot be read again");
  Rebuild rebuild(new_list);
  while (read_raw_line(difference, diff_line)) {
    ++diff_number;
    std::optional<Command> command = parse_command(diff_line);
    if (!command) return format_text("line %ld of the difference file is no command", diff_number);
    const long command_line = diff_number;
    for (long i = 0; i < command->count; ++i) {
      if (command->letter == 'C') {
        i += rebuild.pass_copied_lines(old_list, command->count - i);
        if (i == command->count) break;
      }
      std::optional<std::string> fault;
      if (command->letter == 'A') {
        if (!read_raw_line(difference, diff_line)) {
          return format_text("the difference file ends inside the command on its line %ld", command_line);
        }
        ++diff_number;
        fault = rebuild.take(diff_line);
      } else {
        if (!read_raw_line(old_list, old_line)) {
          return format_text("the command on line %ld of the difference file goes past the old list's end",
                             command_line);
        }
        if (command->letter == 'C') fault = rebuild.take(old_line);
      }
      if (fault) return fault;
    }
  }
  return rebuild.finish();
}

void check_difference_file(RunServices& ctx, const DifferenceNames& names, PendingFile& written) {
  if (!verify_wanted(ctx)) return;
  std::unique_ptr<TextFile> old_list = TextFile::open(ctx.platform, names.old_list, OpenMode::read);
  std::unique_ptr<TextFile> difference = TextFile::open(ctx.platform, written.temporary_name(), OpenMode::read);
  std::unique_ptr<TextFile> new_list = TextFile::open(ctx.platform, names.new_list, OpenMode::read);
  std::optional<std::string> fault;
  if (!old_list || !difference || !new_list) {
    fault = "cannot be read back";
  } else {
    fault = find_difference_fault(*old_list, *difference, *new_list);
  }
  if (!fault) return;
  // Kept for the keeper to look at; the difference file's name keeps what it had.
  std::string kept = change_extension(names.difference_file, kFailedFileExtension);
  if (!written.keep_as(kept)) kept = written.temporary_name();
  fail_read_back(ctx, kept + ", " + *fault);
}

}  // namespace torvex
