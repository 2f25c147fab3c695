#include "base/line_piece_reader.h"

#include "base/crc16.h"

namespace torvex {
namespace {
constexpr CharacterSet kLineFeed = character_set("\n");
}

void LinePieceReader::fold(std::string_view text, bool line_end) {
  line_ended_ = line_end;
  if (!checksum_on_) return;
  checksum_ = crc16_of_bytes(text, checksum_);
  if (line_end) checksum_ = crc16_of_bytes("\r\n", checksum_);
}

bool LinePieceReader::next(std::string& buffer) {
  // The usual line, plain text of at most a piece and its line end inside the
  // block, is taken at once (a line end right after a whole piece belongs to it).
  if (pending_ == kNothingPending) {
    if (std::optional<std::string_view> plain = file_.take_plain_line(kNodelistPieceLength + 1)) {
      buffer.assign(*plain);
      fold(buffer, true);
      return true;
    }
  }
  buffer.clear();
  bool read_any = false;
  if (pending_ != kNothingPending) {
    buffer += static_cast<char>(pending_);
    pending_ = kNothingPending;
    read_any = true;
  }
  const int c = file_.read_run(&buffer, kNodelistPieceLength - buffer.size(), kLineFeed);
  if (!buffer.empty() || c == '\n') read_any = true;
  bool line_end = c == '\n';
  if (c == kRunFull) {
    // The piece is full: its line end, when it comes now, belongs to it.
    const int next = file_.get();
    if (next == '\n') line_end = true;
    if (next >= 0 && next != '\n') pending_ = next;
  }
  fold(buffer, line_end);
  size_t nul = buffer.find('\0');
  if (nul != std::string::npos) buffer.resize(nul);
  return read_any;
}

}  // namespace torvex
