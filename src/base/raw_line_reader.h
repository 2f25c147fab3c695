// Reading the lists that the difference file compares: raw lines, their line
// ends kept, a long line in pieces.
#pragma once

#include <cstddef>
#include <string>

#include "platform/text_file.h"

namespace torvex {

// The most characters one read takes; a longer line is read as several lines.
constexpr size_t kListLinePiece = 1023;

// Reads the next line of a list, its line feed included, into text. At most
// kListLinePiece characters are taken. Returns false at the end of the list
// (end of file or the Ctrl-Z mark) when nothing was read.
bool read_raw_line(TextFile& file, std::string& text);

}  // namespace torvex
