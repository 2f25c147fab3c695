/*
 * Scanning helpers that move a caller's position through the text, so that sign, digits and
 * whatever follows can be read one after the other.
 */
#include "base/number_reader.h"

namespace torvex {

bool skip_white_and_sign(std::string_view text, size_t& pos) {
  while (pos < text.size() && is_white(text[pos])) ++pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) return text[pos++] == '-';
  return false;
}

int64_t read_digits_held(std::string_view text, size_t& pos, int64_t ceiling) {
  int64_t value = 0;
  for (; pos < text.size() && is_digit(text[pos]); ++pos) {
    // Tested before the multiplication, so the result can pass ceiling by one digit: with ceiling
    // 50, "4999" goes 4, 49, 499 and stays there.
    if (value < ceiling) value = value * 10 + (text[pos] - '0');
  }
  return value;
}

std::optional<int> numbered_extension_value(std::string_view extension) {
  constexpr size_t kDigits = 3;
  if (extension.size() < 1 + kDigits) return std::nullopt;
  int value = 0;
  for (size_t i = 1; i <= kDigits; ++i) {
    if (!is_digit(extension[i])) return std::nullopt;
    value = value * 10 + (extension[i] - '0');
  }
  return value;
}

}  // namespace torvex
