// The line reader of segments, configuration and comment files: a long line
// is cut and its rest thrown away. The nodelist is read in pieces instead
// (line_piece_reader.h), the lists the difference file compares raw, with
// their line ends (raw_line_reader.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace torvex {

// read_cut_line for a line that is not plain, with buffer empty and stop
// size - 2 (see below).
bool read_cut_line_in_runs(std::string& buffer, size_t stop, TextFile& file);

// Reads one line into buffer, without its line end. A tab stores two blanks,
// a carriage return nothing; reading stops once size - 2 characters were
// counted and the rest of the line is thrown away. Returns false only at end
// of file when nothing was stored.
inline bool read_cut_line(std::string& buffer, size_t size, TextFile& file) {
  buffer.clear();
  const size_t stop = size >= 2 ? size - 2 : 0;
  // A line shorter than the count that holds no tab, carriage return (but
  // the one before its line feed) or NUL is stored as it stands.
  if (std::optional<std::string_view> plain = file.take_plain_line(stop)) {
    buffer.append(*plain);  // the buffer is empty: a plain copy, no replacing
    return true;
  }
  return read_cut_line_in_runs(buffer, stop, file);
}

// read_cut_line for a reader that only looks at the line: a plain line is not
// copied. text shows the line, either where it stands in the file's block
// (good until the next call on the file) or in buffer.
inline bool read_cut_line_view(std::string& buffer, std::string_view& text, size_t size, TextFile& file) {
  const size_t stop = size >= 2 ? size - 2 : 0;
  if (std::optional<std::string_view> plain = file.take_plain_line(stop)) {
    text = *plain;
    return true;
  }
  buffer.clear();
  const bool read = read_cut_line_in_runs(buffer, stop, file);
  text = buffer;
  return read;
}

}  // namespace torvex
