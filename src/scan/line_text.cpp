/*
 * Reads numbers and addresses from text without failing outright: callers judge the result by how
 * many numbers were found.
 */
#include "scan/line_text.h"

namespace torvex {

int read_numbers(std::string_view text, std::string_view separators, uint16_t* values, size_t* end) {
  size_t pos = 0;
  size_t after_last = 0;
  int count = 0;
  const size_t wanted = separators.size() + 1;
  for (size_t i = 0; i < wanted; ++i) {
    if (i > 0) {
      // For "2:512/100" and separators ":/." the missing point stops the loop here, giving count 3
      // and end 9.
      if (pos >= text.size() || text[pos] != separators[i - 1]) break;
      ++pos;
    }
    while (pos < text.size() && is_white(text[pos])) ++pos;
    if (pos >= text.size() || !is_digit(text[pos])) break;
    values[i] = read_digits<uint16_t>(text, pos);
    after_last = pos;
    ++count;
  }
  if (end) *end = after_last;
  return count;
}

bool read_number(std::string_view text, uint16_t& value) { return read_numbers(text, "", &value) == 1; }

}  // namespace torvex
