#include "base/line_piece_reader.h"

namespace torvex {
namespace {
constexpr CharacterSet kLineFeed = character_set("\n");
}

bool LinePieceReader::next(std::string& buffer) {
  // The usual line, plain text of at most a piece and its line end inside the
  // block, is taken at once (a line end right after a whole piece belongs to it).
  if (pending_ == kNothingPending) {
    if (std::optional<std::string_view> plain = file_.take_plain_line(kNodelistPieceLength + 1)) {
      buffer.assign(*plain);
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
  if (c == kRunFull) {
    // The piece is full: its line end, when it comes now, belongs to it.
    const int next = file_.get();
    if (next >= 0 && next != '\n') pending_ = next;
  }
  size_t nul = buffer.find('\0');
  if (nul != std::string::npos) buffer.resize(nul);
  return read_any;
}

}  // namespace torvex
