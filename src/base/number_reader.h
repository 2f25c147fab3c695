// The pieces of every decimal number reader: white space and sign in front of
// a number as the C library's "%d" and "%u" pass over them, the digits, and
// the three-digit number of a numbered file extension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "base/ascii_text.h"

namespace torvex {

// Passes over white space and an optional sign at pos; true when the sign was a minus.
bool skip_white_and_sign(std::string_view text, size_t& pos);

// Reads the decimal digits at pos (none gives 0) and moves pos past them. The
// value wraps as unsigned arithmetic of T's width does, so a uint16_t keeps
// the number modulo 65536.
template <class T>
T read_digits(std::string_view text, size_t& pos) {
  static_assert(std::is_unsigned_v<T>);
  T value = 0;
  for (; pos < text.size() && is_digit(text[pos]); ++pos) {
    value = static_cast<T>(value * 10u + static_cast<T>(text[pos] - '0'));
  }
  return value;
}

// Reads the decimal digits at pos and moves pos past them all; the value
// stops growing once it reaches ceiling (larger numbers are all too large alike).
int64_t read_digits_held(std::string_view text, size_t& pos, int64_t ceiling);

// The number of an extension whose three characters after the dot are
// digits (".359" gives 359); nullopt for any other extension.
std::optional<int> numbered_extension_value(std::string_view extension);

}  // namespace torvex
