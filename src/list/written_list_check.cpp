#include "list/written_list_check.h"

#include <memory>

#include "base/format_text.h"
#include "base/number_reader.h"
#include "base/path_parts.h"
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
constexpr std::string_view kFailedListExtension = ".BAD";

// The file's bytes exactly as stored; false when it cannot be read.
bool read_bytes(Platform& platform, const std::string& path, std::string& bytes) {
  std::unique_ptr<RawFile> file = platform.open_file(path, OpenMode::read);
  if (!file) return false;
  bytes.clear();
  for (;;) {
    size_t used = bytes.size();
    bytes.resize(used + kReadBlock);
    long n = file->read(bytes.data() + used, kReadBlock);
    if (n < 0) return false;
    bytes.resize(used + static_cast<size_t>(n));
    if (n == 0) break;
  }
  return file->close();
}

// A point line of the list begins with "," or with the keyword "Point,".
bool is_point_line(std::string_view line) { return line.starts_with(',') || line.starts_with("Point,"); }

}  // namespace

std::optional<std::string> find_list_fault(std::string_view bytes, int32_t points_written) {
  if (bytes.empty() || bytes.back() != kEndOfFileMark) return "no end-of-file mark at its end";
  std::string_view text = bytes.substr(0, bytes.size() - 1);
  size_t header_end = text.find('\n');
  if (header_end == std::string_view::npos) return "no header line";
  std::string_view header = text.substr(0, header_end);
  if (!header.ends_with('\r') || header.size() < kChecksumDigits + 1) return "no checksum in the header line";
  std::string_view digits = header.substr(header.size() - 1 - kChecksumDigits, kChecksumDigits);
  size_t digits_read = 0;
  unsigned stated = read_digits<unsigned>(digits, digits_read);
  if (digits_read != kChecksumDigits) return "no checksum in the header line";

  std::string_view body = text.substr(header_end + 1);
  uint16_t crc = crc16_of_bytes(body, 0);
  long point_lines = 0;
  for (size_t start = 0; start < body.size();) {
    size_t end = body.find('\n', start);
    if (is_point_line(body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start))) {
      ++point_lines;
    }
    start = end == std::string_view::npos ? body.size() : end + 1;
  }
  if (stated != crc) return format_text("checksum %05u in header, %05u in file", stated, static_cast<unsigned>(crc));
  if (point_lines != points_written) {
    return format_text("%ld points written, %ld point lines in the file", static_cast<long>(points_written),
                       point_lines);
  }
  return std::nullopt;
}

void check_written_list(RunServices& ctx, const ListState& list) {
  if (!read_back_wanted(ctx)) return;
  const std::string& name = ctx.settings.pointlist_name;
  std::string bytes;
  std::optional<std::string> fault =
      read_bytes(ctx.platform, name, bytes) ? find_list_fault(bytes, list.points_written) : "cannot be read back";
  if (!fault) return;
  // The bad list stays for the keeper to look at, under a name that no later
  // run takes for a list or a segment.
  std::string kept = change_extension(name, kFailedListExtension);
  if (ctx.platform.rename_file(name, kept)) {
    log_message(ctx, format_text("%s renamed %s\n", name.c_str(), kept.c_str()), kLevelInfo);
  } else {
    kept = name;
  }
  fail_read_back(ctx, kept + ", " + *fault);
}

}  // namespace torvex
