/*
 * Turns option text into numbers, clamped for signed settings and wrapped for unsigned ones. The
 * signed readers return nullopt when there is no digit, which lets a caller keep its old value.
 */
#include "config/option_numbers.h"

#include <limits>

#include "base/number_reader.h"

namespace torvex {
std::optional<int32_t> read_decimal(std::string_view text) {
  size_t pos = 0;
  bool negative = skip_white_and_sign(text, pos);
  if (pos >= text.size() || !is_digit(text[pos])) return std::nullopt;
  // One above the largest int32_t, so that the magnitude of -2147483648 fits; a positive number of
  // this size is lowered to 2147483647 below.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = read_digits_held(text, pos, kLimit);
  if (magnitude > kLimit) magnitude = kLimit;
  int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

std::optional<int16_t> read_decimal16(std::string_view text) {
  std::optional<int32_t> value = read_decimal(text);
  if (!value) return std::nullopt;
  int32_t held = *value;
  if (held > std::numeric_limits<int16_t>::max()) held = std::numeric_limits<int16_t>::max();
  if (held < std::numeric_limits<int16_t>::min()) held = std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(held);
}

size_t read_unsigned_sequence(std::string_view text, std::string_view separators, uint32_t* numbers, size_t count) {
  size_t pos = 0;
  for (size_t read = 0; read < count; ++read) {
    if (read > 0) {
      // separators[0] stands between the first and the second number, hence read - 1. Numbers
      // stored before a mismatch stay in the array.
      if (pos >= text.size() || text[pos] != separators[read - 1]) return read;
      ++pos;
    }
    bool negative = skip_white_and_sign(text, pos);
    if (pos >= text.size() || !is_digit(text[pos])) return read;
    uint32_t value = read_digits<uint32_t>(text, pos);
    numbers[read] = negative ? 0u - value : value;
  }
  return count;
}

}  // namespace torvex
