#include "list/old_list_check.h"

#include <algorithm>
#include <optional>

#include "base/crc16.h"
#include "platform/byte_search.h"
#include "platform/file_blocks.h"
#include "nodelist/nodelist_checksum.h"

namespace torvex {
namespace {

constexpr size_t kReadBlock = 64 * 1024;
constexpr char kEndOfFileMark = 26;
constexpr char kCarriageReturn = '\r';

// Whether a line feed of body has no carriage return before it; previous
// is the byte before body. Lists have CR LF line ends, so sixty-four bytes a
// step are looked at for that.
bool has_lone_line_feed(std::string_view body, char previous) {
  const char* p = body.data();
  size_t at = 0;
#if defined(__SSE2__)
  for (; at + 64 <= body.size(); at += 64) {
    const uint64_t feeds = byte_marks_64(p + at, '\n');
    if (feeds != 0) {
      const char before = at > 0 ? p[at - 1] : previous;
      const uint64_t after_returns = byte_marks_64(p + at, kCarriageReturn) << 1 | (before == kCarriageReturn ? 1 : 0);
      if ((feeds & ~after_returns) != 0) return true;
    }
  }
#endif
  for (; at < body.size(); ++at) {
    if (p[at] == '\n' && (at > 0 ? p[at - 1] : previous) != kCarriageReturn) return true;
  }
  return false;
}

}  // namespace

bool ListHeaderChecksum::add(std::string_view bytes) {
  if (ended_) return false;
  if (in_header_) {
    size_t line_feed = bytes.find('\n');
    std::string_view part = bytes.substr(0, line_feed);
    tail_.append(part.substr(part.size() - std::min(part.size(), kTail)));
    if (tail_.size() > kTail) tail_.erase(0, tail_.size() - kTail);
    if (line_feed == std::string_view::npos) return true;
    if (!tail_.empty() && tail_.back() == kCarriageReturn) tail_.pop_back();
    in_header_ = false;
    bytes.remove_prefix(line_feed + 1);
  }
  size_t mark = bytes.find(kEndOfFileMark);
  std::string_view body = bytes.substr(0, mark);
  // Each line feed without its carriage return is taken as CR LF.
  size_t start = 0;
  const bool lone_feeds = has_lone_line_feed(body, previous_);
  for (size_t feed = lone_feeds ? body.find('\n') : std::string_view::npos; feed != std::string_view::npos;
       feed = body.find('\n', feed + 1)) {
    char before = feed > 0 ? body[feed - 1] : previous_;
    if (before == kCarriageReturn) continue;
    crc_ = crc16_of_bytes(body.substr(start, feed - start), crc_);
    crc_ = crc16_of_bytes(std::string_view(&kCarriageReturn, 1), crc_);
    start = feed;
  }
  crc_ = crc16_of_bytes(body.substr(start), crc_);
  if (!body.empty()) previous_ = body.back();
  ended_ = mark != std::string_view::npos;
  return !ended_;
}

bool ListHeaderChecksum::matches() const {
  if (in_header_) return false;
  std::optional<uint32_t> stated = header_checksum(tail_);
  return stated && *stated == crc_;
}

bool list_header_checksum_matches(Platform& platform, const std::string& path) {
  ListHeaderChecksum check;
  return read_file_blocks(platform, path, kReadBlock, [&check](std::string_view bytes) { return check.add(bytes); }) &&
         check.matches();
}

}  // namespace torvex
