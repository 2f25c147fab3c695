// The blank line test and the number readers shared by both passes over the
// segments; the character classes come from ascii_text.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/ascii_text.h"
#include "base/number_reader.h"

namespace torvex {

// True when every character is white space (also for the empty text).
// Inline: pass 1 asks it of every line, and most lines answer at their first character.
inline bool is_blank_line(std::string_view text) {
  for (char c : text) {
    if (!is_white(c)) return false;
  }
  return true;
}

// Reads unsigned 16-bit numbers the way "%u" does: white space before each
// number is passed over, then decimal digits (kept modulo 65536). Between the
// numbers the characters of separators must follow exactly, one per gap; so
// separators ":/." reads "%u:%u/%u.%u". values[i] is written only for the
// numbers read. Returns how many numbers were read; end, when given, gets the
// position after the last digit read.
int read_numbers(std::string_view text, std::string_view separators, uint16_t* values, size_t* end = nullptr);

// Reads one "%u" number into value; false (value unchanged) when none is there.
bool read_number(std::string_view text, uint16_t& value);

}  // namespace torvex
