// Reads a nodelist line by line, cutting a long line into pieces instead of
// throwing its rest away: every piece is handed on as a line of its own.
#pragma once

#include <cstddef>
#include <cstdint>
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

  // Whether the piece read last ended with its line end.
  bool line_ended() const { return line_ended_; }

  // From now on every character read (NUL bytes and the rest of a piece
  // after one included) is folded into a CRC-16 starting from 0, each line
  // end as a carriage return and a line feed: the CRC of the bytes on disk
  // when the file has CR LF line ends, and the same for a copy with LF ones.
  void start_checksum() {
    checksum_on_ = true;
    checksum_ = 0;
  }
  uint16_t checksum() const { return checksum_; }

 private:
  void fold(std::string_view text, bool line_end);

  static constexpr int kNothingPending = -2;
  TextFile& file_;
  int pending_ = kNothingPending;  // a character read ahead at a piece's end
  bool line_ended_ = false;
  bool checksum_on_ = false;
  uint16_t checksum_ = 0;
};

}  // namespace torvex
