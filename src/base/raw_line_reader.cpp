#include "base/raw_line_reader.h"

namespace torvex {
namespace {
constexpr CharacterSet kLineFeed = character_set("\n");
}

bool read_raw_line(TextFile& file, std::string& text) {
  text.clear();
  // A line feed that comes while there is room ends the line and belongs to it.
  if (file.read_run(&text, kListLinePiece, kLineFeed) == '\n') text.push_back('\n');
  return !text.empty();
}

}  // namespace torvex
