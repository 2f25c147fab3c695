/*
 * Takes the number from the fixed-width tail of the line; nothing here computes a checksum.
 */
#include "nodelist/nodelist_checksum.h"

#include "base/ascii_text.h"

namespace torvex {

std::optional<uint32_t> header_checksum(std::string_view first_line) {
  constexpr size_t kDigits = 5;
  constexpr std::string_view kLead = ": ";
  if (first_line.size() < kLead.size() + kDigits) return std::nullopt;
  const size_t start = first_line.size() - kDigits;
  if (first_line.substr(start - kLead.size(), kLead.size()) != kLead) return std::nullopt;
  uint32_t value = 0;
  for (size_t i = start; i < first_line.size(); ++i) {
    if (!is_digit(first_line[i])) return std::nullopt;
    // Five digits give at most 99999, so this cannot overflow; a tail of ": 00417" gives 417.
    value = value * 10 + static_cast<uint32_t>(first_line[i] - '0');
  }
  return value;
}

}  // namespace torvex
