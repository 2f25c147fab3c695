#include "base/cut_line_reader.h"

namespace torvex {

bool read_cut_line(std::string& buffer, size_t size, TextFile& file) {
  buffer.clear();
  size_t count = 0;
  size_t stop = size >= 2 ? size - 2 : 0;
  int c = 0;
  bool met_end = false;
  bool met_line_feed = false;
  while (count < stop) {
    c = file.get();
    if (c < 0) {
      met_end = true;
      break;
    }
    if (c == '\n') {
      met_line_feed = true;
      break;
    }
    if (c == '\t') {
      buffer += "  ";
      count += 2;
    } else if (c == '\r') {
      count += 1;
    } else {
      buffer += static_cast<char>(c);
      count += 1;
    }
  }
  if (!met_end && !met_line_feed) {
    // Stopped on the count: throw the rest of the line away.
    do {
      c = file.get();
    } while (c >= 0 && c != '\n');
    // Carriage returns alone can reach the count without storing anything;
    // when the file then ends, there was no line.
    met_end = c < 0;
  }
  bool stored = !buffer.empty();
  // Lines are NUL-terminated texts: a NUL byte read from the file ends the text.
  size_t nul = buffer.find('\0');
  if (nul != std::string::npos) buffer.resize(nul);
  return !(met_end && !stored);
}

}  // namespace torvex
