#include "base/cut_line_reader.h"

namespace torvex {
namespace {

// The characters a line's text does not take as they are (a NUL is taken,
// but ends the text).
constexpr CharacterSet kLineSpecials = character_set(std::string_view("\n\t\r\0", 4));
constexpr CharacterSet kLineFeed = character_set("\n");

}  // namespace

bool read_cut_line_in_runs(std::string& buffer, size_t stop, TextFile& file) {
  size_t count = 0;
  bool met_end = false;
  bool met_line_feed = false;
  size_t nul = std::string::npos;  // where the first NUL was stored
  while (count < stop) {
    // Plain characters are taken in runs; each adds 1 to the count.
    const size_t before = buffer.size();
    const int c = file.read_run(&buffer, stop - count, kLineSpecials);
    count += buffer.size() - before;
    if (c == kRunFull) break;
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
    } else if (c == '\0') {
      if (nul == std::string::npos) nul = buffer.size();
      buffer.push_back('\0');
      count += 1;
    } else {  // a carriage return: counted, not stored
      count += 1;
    }
  }
  if (!met_end && !met_line_feed) {
    // Stopped on the count: throw the rest of the line away.
    const int c = file.read_run(nullptr, 0, kLineFeed);
    // Carriage returns alone can reach the count without storing anything;
    // when the file then ends, there was no line.
    met_end = c < 0;
  }
  bool stored = !buffer.empty();
  // Lines are NUL-terminated texts: a NUL byte read from the file ends the text.
  if (nul != std::string::npos) buffer.resize(nul);
  return !(met_end && !stored);
}

}  // namespace torvex
