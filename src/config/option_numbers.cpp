#include "config/option_numbers.h"

#include <limits>

#include "base/ascii_text.h"

namespace torvex {
namespace {

// Passes over white space and a sign; true when the sign was a minus.
bool read_sign(std::string_view text, size_t& pos) {
  while (pos < text.size() && is_white(text[pos])) ++pos;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) return text[pos++] == '-';
  return false;
}

}  // namespace

std::optional<int32_t> read_decimal(std::string_view text) {
  size_t pos = 0;
  bool negative = read_sign(text, pos);
  if (pos >= text.size() || !is_digit(text[pos])) return std::nullopt;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; pos < text.size() && is_digit(text[pos]); ++pos) {
    if (magnitude < kLimit) magnitude = magnitude * 10 + (text[pos] - '0');
  }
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
      if (pos >= text.size() || text[pos] != separators[read - 1]) return read;
      ++pos;
    }
    bool negative = read_sign(text, pos);
    if (pos >= text.size() || !is_digit(text[pos])) return read;
    uint32_t value = 0;
    for (; pos < text.size() && is_digit(text[pos]); ++pos) value = value * 10u + static_cast<uint32_t>(text[pos] - '0');
    numbers[read] = negative ? 0u - value : value;
  }
  return count;
}

}  // namespace torvex
