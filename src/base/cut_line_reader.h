#pragma once

#include <string>

#include "platform/text_file.h"

namespace torvex {

// Reads one line into buffer, without its line end. A tab stores two blanks,
// a carriage return nothing; reading stops once size - 2 characters were
// counted and the rest of the line is thrown away. Returns false only at end
// of file when nothing was stored.
bool read_text_line(std::string& buffer, size_t size, TextFile& file);

}  // namespace torvex
