#include "diff/diff_pass.h"

#include <charconv>
#include <string>

#include "base/raw_line_reader.h"
#include "report/report.h"
#include "base/fatal.h"

namespace torvex {
namespace {


// The most equal lines passed over at once, far from the range of the count.
constexpr size_t kMostPassed = 1u << 30;

enum class CopyEnd { both_ended, old_ended, new_ended, lines_differ };

class DifferencePass {
 public:
  DifferencePass(RunServices& ctx, TextFile& old_list, TextFile& new_list, TextFile& out, DiffWindow& window)
      : ctx_(ctx), old_list_(old_list), new_list_(new_list), out_(out), window_(window) {}

  void run() {
    for (;;) {
      CopyEnd end = copy_equal_lines();
      if (end == CopyEnd::both_ended || end == CopyEnd::new_ended) return;
      if (end == CopyEnd::old_ended) {
        add_rest_of_new_list();
        return;
      }
      if (!write_changed_block()) return;
    }
  }

 private:
  // Reads the next line of a list into a slot, with the position where it
  // begins; an ended list shows "\n". False when the list has ended.
  static bool read_slot(TextFile& file, WindowSlot& slot) {
    slot.position = file.tell();
    if (read_raw_line(file, slot.text)) return true;
    slot.text.assign(1, '\n');
    return false;
  }

  // A command line: its letter, the count in decimal digits, a line feed.
  void write_command(char command, uint32_t count) {
    char text[16];
    text[0] = command;
    char* end = std::to_chars(text + 1, text + sizeof text - 1, count).ptr;
    *end++ = '\n';
    out_.write(std::string_view(text, static_cast<size_t>(end - text)));
  }

  // "A" with the texts of new slots 0 to count - 1.
  void write_added_lines(uint32_t count) {
    write_command('A', count);
    for (uint32_t k = 0; k < count; ++k) out_.write(window_.new_slot(k).text);
  }

  [[noreturn]] void too_different() {
    report_fatal(ctx_, {.code = Problem::lists_too_different});
  }

  // Copies pairs of equal lines; the pair that ends the run stays in slot 0.
  CopyEnd copy_equal_lines() {
    uint32_t pairs = 0;
    bool old_line = false;
    bool new_line = false;
    do {
      // Stretches of equal lines are passed over block by block; the line
      // that ends such a stretch is read and compared as usual.
      pairs += static_cast<uint32_t>(TextFile::pass_equal_lines(old_list_, new_list_, kListLinePiece, kMostPassed));
      old_line = read_slot(old_list_, window_.old_slot(0));
      new_line = read_slot(new_list_, window_.new_slot(0));
      ++pairs;
    } while (old_line && new_line && window_.old_slot(0).text == window_.new_slot(0).text);
    if (pairs > 1) write_command('C', pairs - 1);
    if (!old_line) return new_line ? CopyEnd::old_ended : CopyEnd::both_ended;
    if (!new_line) return CopyEnd::new_ended;
    return CopyEnd::lines_differ;
  }

  // The old list has ended: everything left in the new list is added.
  void add_rest_of_new_list() {
    uint32_t count = 1;
    while (read_slot(new_list_, window_.new_slot(count))) {
      ++count;
      if (count >= window_.size() - 1) too_different();
    }
    write_added_lines(count);
  }

  // Looks ahead from the differing pair in slot 0 for an anchor and writes
  // the block before it. False when the difference file is complete.
  bool write_changed_block() {
    uint32_t n = 1;
    uint32_t delete_count = 1;
    uint32_t add_count = 1;
    bool new_ended = false;
    bool old_end_mark = false;  // old slot n holds the old list's end mark
    AnchorCheck check;
    window_.begin_block();
    while (n < window_.size() && !new_ended) {
      old_end_mark = !read_slot(old_list_, window_.old_slot(n));
      if (old_end_mark && delete_count > 1) --delete_count;
      if (!read_slot(new_list_, window_.new_slot(n))) new_ended = true;
      check = window_.check_anchor(n);
      if (check.found()) break;
      ++n;
      ++delete_count;
      ++add_count;
    }
    if (n >= window_.size()) too_different();

    if (!check.found()) {
      // The new list ended with no anchor: its lines of the block are
      // added; what is left of the old list is never mentioned.
      write_added_lines(n - 1);
      window_.end_block();
      return false;
    }
    uint32_t old_resume = n;
    uint32_t new_resume = n;
    if (!check.old_differs && !check.new_differs) {
      // A ";" pair just before the anchor is left to the next copy phase.
      if (n > 1 && window_.old_slot(n - 1).text == ";\n" && window_.new_slot(n - 1).text == ";\n") {
        --n;
        // The end mark already took one off the delete count.
        if (!old_end_mark) --delete_count;
        --add_count;
        old_resume = new_resume = n;
      }
      write_command('D', delete_count);
      write_added_lines(add_count);
    } else if (!check.old_differs) {
      write_command('D', n);
      new_resume = 0;
    } else {
      write_added_lines(n);
      old_resume = 0;
    }
    old_list_.seek(window_.old_slot(old_resume).position);
    new_list_.seek(window_.new_slot(new_resume).position);
    window_.end_block();
    return true;
  }

  RunServices& ctx_;
  TextFile& old_list_;
  TextFile& new_list_;
  TextFile& out_;
  DiffWindow& window_;
};

}  // namespace

void write_difference_commands(RunServices& ctx, TextFile& old_list, TextFile& new_list, TextFile& out,
                               DiffWindow& window) {
  DifferencePass(ctx, old_list, new_list, out, window).run();
}

}  // namespace torvex
