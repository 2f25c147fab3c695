#include "list/written_list_check.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "base/format_text.h"
#include "base/number_reader.h"
#include "base/path_parts.h"
#include "platform/byte_search.h"
#include "platform/file_blocks.h"
#include "list/list_checksum.h"
#include "list/list_writer.h"
#include "list/read_back.h"
#include "report/log.h"
#include "report/run_services.h"

namespace torvex {
namespace {

constexpr char kEndOfFileMark = 26;
constexpr size_t kChecksumDigits = 5;
constexpr size_t kReadBlock = 64 * 1024;

// A point line of the list begins with "," or with the keyword "Point,".
bool is_point_line(std::string_view line) { return line.starts_with(',') || line.starts_with("Point,"); }

// How many of the lines in text are point lines; text holds whole lines, the
// last one ending with its line feed. A line's start is looked at as it
// stands: neither "," nor "Point," can reach past a line feed.
long count_point_lines(std::string_view text) {
  long count = is_point_line(text) ? 1 : 0;
  // Every other line begins just after a line feed, the last byte's excepted.
  auto count_line_after = [&](size_t line_feed) {
    if (line_feed + 1 < text.size() && is_point_line(text.substr(line_feed + 1))) ++count;
  };
  size_t pos = 0;
#if defined(__SSE2__)
  // The line feeds of sixty-four bytes at a time: about one a line.
  for (; text.size() - pos >= 64; pos += 64) {
    uint64_t feeds = byte_marks_64(text.data() + pos, '\n');
    for (; feeds != 0; feeds &= feeds - 1) count_line_after(pos + static_cast<size_t>(std::countr_zero(feeds)));
  }
#endif
  for (; pos < text.size(); ++pos) {
    if (text[pos] == '\n') count_line_after(pos);
  }
  return count;
}

// Feeds the file's bytes, exactly as stored, to the check one block at a
// time; false when it cannot be read.
bool read_into(Platform& platform, const std::string& path, ListBytesCheck& check) {
  return read_file_blocks(platform, path, kReadBlock, [&check](std::string_view bytes) {
    check.add(bytes);
    return true;
  });
}

}  // namespace

ListBytesCheck::ListBytesCheck() {
  header_tail_.reserve(2 * kHeaderTail);
  line_prefix_.reserve(kLinePrefix);
}

void ListBytesCheck::add(std::string_view bytes) {
  if (bytes.empty()) return;
  if (has_last_) take(std::string_view(&last_, 1));
  take(bytes.substr(0, bytes.size() - 1));
  last_ = bytes.back();
  has_last_ = true;
}

void ListBytesCheck::take(std::string_view bytes) {
  if (!in_header_) {
    take_body(bytes);
    return;
  }
  const size_t line_feed = bytes.find('\n');
  const std::string_view part = bytes.substr(0, line_feed);
  header_length_ += part.size();
  header_tail_.append(part.substr(part.size() - std::min(part.size(), kHeaderTail)));
  if (header_tail_.size() > kHeaderTail) header_tail_.erase(0, header_tail_.size() - kHeaderTail);
  if (line_feed == std::string_view::npos) return;
  in_header_ = false;
  take_body(bytes.substr(line_feed + 1));
}

void ListBytesCheck::take_body(std::string_view bytes) {
  crc_ = crc16_of_bytes(bytes, crc_);
  size_t start = 0;
  if (!line_prefix_.empty()) {
    // A line begun in an earlier block: its first bytes are held.
    const size_t line_feed = bytes.find('\n');
    const size_t end = line_feed == std::string_view::npos ? bytes.size() : line_feed;
    line_prefix_.append(bytes.substr(0, std::min(end, kLinePrefix - line_prefix_.size())));
    if (line_feed == std::string_view::npos) return;
    if (is_point_line(line_prefix_)) ++point_lines_;
    line_prefix_.clear();
    start = line_feed + 1;
  }
  // The lines that end in this block are looked at where they stand.
  const size_t last_feed = bytes.rfind('\n');
  if (last_feed != std::string_view::npos && last_feed >= start) {
    point_lines_ += count_point_lines(bytes.substr(start, last_feed + 1 - start));
    start = last_feed + 1;
  }
  // The first bytes of a line that goes on in the next block.
  line_prefix_.assign(bytes.substr(start, std::min(bytes.size() - start, kLinePrefix)));
}

std::optional<std::string> ListBytesCheck::finish(std::optional<int32_t> points_written) const {
  if (!has_last_ || last_ != kEndOfFileMark) return "no end-of-file mark at its end";
  if (in_header_) return "no header line";
  if (header_length_ < kChecksumDigits + 1 || header_tail_.back() != '\r') return "no checksum in the header line";
  std::string_view digits = std::string_view(header_tail_).substr(0, kChecksumDigits);
  size_t digits_read = 0;
  unsigned stated = read_digits<unsigned>(digits, digits_read);
  if (digits_read != kChecksumDigits) return "no checksum in the header line";
  // The last line needs no line feed.
  const long point_lines = point_lines_ + (is_point_line(line_prefix_) ? 1 : 0);
  if (stated != crc_) return format_text("checksum %05u in header, %05u in file", stated, static_cast<unsigned>(crc_));
  if (points_written && point_lines != *points_written) {
    return format_text("%ld points written, %ld point lines in the file", static_cast<long>(*points_written),
                       point_lines);
  }
  return std::nullopt;
}

std::optional<std::string> find_list_fault(std::string_view bytes, int32_t points_written) {
  ListBytesCheck check;
  check.add(bytes);
  return check.finish(points_written);
}

std::optional<std::string> find_file_fault(Platform& platform, const std::string& path,
                                           std::optional<int32_t> points_written) {
  ListBytesCheck check;
  if (!read_into(platform, path, check)) return "cannot be read back";
  return check.finish(points_written);
}

void check_written_list(RunServices& ctx, ListState& list) {
  if (!verify_wanted(ctx) || !list.pending_list) return;
  const std::string& name = ctx.settings.pointlist_name;
  std::optional<std::string> fault = find_file_fault(ctx.platform, list.pending_list->temporary_name(), list.points_written);
  if (!fault) return;
  // The bad list stays for the keeper to look at, under a name that no later
  // run takes for a list or a segment; the list's name keeps what it had.
  std::string kept = change_extension(name, kFailedFileExtension);
  if (list.pending_list->keep_as(kept)) {
    log_message(ctx, format_text("%s renamed %s\n", name.c_str(), kept.c_str()), kLevelInfo);
  } else {
    kept = list.pending_list->temporary_name();
  }
  list.pending_list.reset();
  fail_read_back(ctx, kept + ", " + *fault);
}

}  // namespace torvex
