#include "base/raw_line_reader.h"

namespace torvex {

bool read_raw_line(TextFile& file, std::string& text) {
  text.clear();
  while (text.size() < kListLinePiece) {
    int c = file.get();
    if (c < 0) break;
    text.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !text.empty();
}

}  // namespace torvex
