#include "base/raw_line_reader.h"

namespace torvex {
namespace {
constexpr CharacterSet kLineFeed = character_set("\n");
}

bool read_raw_line(TextFile& file, std::string& text) {
  // The usual line, plain text and its line end inside the block, is taken at once.
  if (std::optional<std::string_view> plain = file.take_plain_line(kListLinePiece)) {
    text.assign(*plain);
    text.push_back('\n');
    return true;
  }
  text.clear();
  // A line feed that comes while there is room ends the line and belongs to it.
  if (file.read_run(&text, kListLinePiece, kLineFeed) == '\n') text.push_back('\n');
  return !text.empty();
}

}  // namespace torvex
