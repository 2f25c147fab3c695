// Reads a nodelist line by line, cutting a long line into pieces instead of
// throwing its rest away: every piece is handed on as a line of its own.
#pragma once

#include <cstddef>
#include <string>

#include "platform/text_file.h"

namespace torvex {

// The most characters one read of the nodelist takes.
constexpr size_t kNodelistPieceLength = 254;

class LinePieceReader {
 public:
  explicit LinePieceReader(TextFile& file) : file_(file) {}

  // Reads the next line, or the next kNodelistPieceLength characters of a
  // longer one, into buffer without its line end. A line of exactly
  // kNodelistPieceLength characters is one piece, not one and an empty one.
  // A NUL byte ends the text of a piece. False at end of file when nothing was read.
  bool next(std::string& buffer);

 private:
  static constexpr int kNothingPending = -2;
  TextFile& file_;
  int pending_ = kNothingPending;  // a character read ahead at a piece's end
};

}  // namespace torvex
