// The line reader of segments, configuration and comment files: a long line
// is cut and its rest thrown away. The nodelist is read in pieces instead
// (line_piece_reader.h), the lists the difference file compares raw, with
// their line ends (raw_line_reader.h).
#pragma once

#include <string>

#include "platform/text_file.h"

namespace torvex {

// Reads one line into buffer, without its line end. A tab stores two blanks,
// a carriage return nothing; reading stops once size - 2 characters were
// counted and the rest of the line is thrown away. Returns false only at end
// of file when nothing was stored.
bool read_cut_line(std::string& buffer, size_t size, TextFile& file);

}  // namespace torvex
