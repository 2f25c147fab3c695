#include "base/line_piece_reader.h"

namespace torvex {

int LinePieceReader::get() {
  if (pending_ != kNothingPending) {
    int c = pending_;
    pending_ = kNothingPending;
    return c;
  }
  return file_.get();
}

bool LinePieceReader::next(std::string& buffer) {
  buffer.clear();
  bool read_any = false;
  for (;;) {
    if (buffer.size() == kNodelistPieceLength) {
      // The piece is full: its line end, when it comes now, belongs to it.
      int c = get();
      if (c >= 0 && c != '\n') pending_ = c;
      break;
    }
    int c = get();
    if (c < 0) break;
    read_any = true;
    if (c == '\n') break;
    buffer += static_cast<char>(c);
  }
  size_t nul = buffer.find('\0');
  if (nul != std::string::npos) buffer.resize(nul);
  return read_any;
}

}  // namespace torvex
