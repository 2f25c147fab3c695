#include "validate/internet_addresses.h"

#include <array>
#include <cstdint>

#include "base/ascii_text.h"
#include "base/number_reader.h"

namespace torvex {
namespace {

constexpr size_t kIpv6LookLength = 38;   // the most characters of an IPv6 address looked at
constexpr int kIpv6Groups = 8;
constexpr size_t kIpv6GroupDigits = 4;   // a longer group is refused
constexpr int64_t kNumberCeiling = 1'000'000'000;  // larger numbers are all too large alike

// The classes of the characters of host names and e-mail addresses, looked
// up for every character: a letter; a digit, '-' or '_' (a name sign); '.'; '@'.
enum CharClass : uint8_t { kOther = 0, kLetter = 1, kNameSign = 2, kDot = 4, kAt = 8 };
constexpr uint8_t kNameCharacter = kLetter | kNameSign;

constexpr std::array<uint8_t, 256> kCharClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (int c = 'A'; c <= 'Z'; ++c) classes[static_cast<size_t>(c)] = kLetter;
  for (int c = 'a'; c <= 'z'; ++c) classes[static_cast<size_t>(c)] = kLetter;
  for (int c = '0'; c <= '9'; ++c) classes[static_cast<size_t>(c)] = kNameSign;
  classes['-'] = kNameSign;
  classes['_'] = kNameSign;
  classes['.'] = kDot;
  classes['@'] = kAt;
  return classes;
}();

uint8_t char_class(char c) { return kCharClasses[static_cast<unsigned char>(c)]; }

bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }


// Reads a decimal number at pos as "%d" does: blanks first, then an optional
// sign and at least one digit. Moves pos past it; false when there is none.
bool read_decimal(std::string_view text, size_t& pos, int64_t& value) {
  size_t at = pos;
  bool negative = skip_white_and_sign(text, at);
  if (at >= text.size() || !is_digit(text[at])) return false;
  value = read_digits_held(text, at, kNumberCeiling);
  if (negative) value = -value;
  pos = at;
  return true;
}

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  return upper_ascii(c) - 'A' + 10;
}

// Reads a hexadecimal group at pos as "%x" does (blanks, an optional sign, an
// optional 0x), taken modulo 65536. False when there is no digit or more
// than four.
bool read_hex_group(std::string_view text, size_t& pos, uint16_t& value) {
  size_t at = pos;
  bool negative = skip_white_and_sign(text, at);
  if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
      is_hex_digit(text[at + 2])) {
    at += 2;
  }
  size_t digits = 0;
  unsigned number = 0;
  while (at < text.size() && is_hex_digit(text[at])) {
    if (++digits > kIpv6GroupDigits) return false;
    number = number * 16 + static_cast<unsigned>(hex_value(text[at]));
    ++at;
  }
  if (digits == 0) return false;
  value = static_cast<uint16_t>(negative ? 0u - number : number);
  pos = at;
  return true;
}

bool in_range(uint32_t value, uint32_t first, uint32_t last) { return value >= first && value <= last; }

constexpr uint32_t ipv4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a << 24 | b << 16 | c << 8 | d; }

}  // namespace

bool valid_address(std::string_view text, AddressKind kind, char ipv6_separator) {
  if (kind == AddressKind::email) return valid_email_address(text);
  return valid_host_name(text) || valid_ipv4_address(text) || valid_ipv6_address(text, ipv6_separator);
}

bool valid_host_name(std::string_view text) {
  if (text.empty() || char_class(text[0]) != kLetter) return false;
  bool has_dot = false;
  bool after_dot = false;
  for (size_t i = 1; i < text.size(); ++i) {
    const uint8_t c = char_class(text[i]);
    if ((c & kNameCharacter) != 0) {
      after_dot = false;
    } else if (c == kDot && !after_dot) {
      has_dot = after_dot = true;
    } else {
      return false;
    }
  }
  return has_dot && !after_dot;
}

bool valid_ipv4_address(std::string_view text) {
  std::array<int64_t, 4> part{};
  size_t pos = 0;
  for (size_t k = 0; k < part.size(); ++k) {
    if (k > 0) {
      if (pos >= text.size() || text[pos] != '.') return false;
      ++pos;
    }
    if (!read_decimal(text, pos, part[k])) return false;
  }
  for (size_t k = 0; k < part.size(); ++k) {
    if (part[k] < 0 || part[k] > (k < 3 ? 254 : 255)) return false;
  }
  uint32_t value = ipv4(static_cast<uint32_t>(part[0]), static_cast<uint32_t>(part[1]),
                        static_cast<uint32_t>(part[2]), static_cast<uint32_t>(part[3]));
  if (value == 0 || value == ipv4(127, 0, 0, 1)) return false;
  if (in_range(value, ipv4(10, 0, 0, 1), ipv4(10, 255, 255, 254))) return false;
  if (in_range(value, ipv4(172, 16, 0, 1), ipv4(172, 31, 255, 254))) return false;
  if (in_range(value, ipv4(192, 168, 0, 1), ipv4(192, 168, 0, 254))) return false;
  return true;
}

bool valid_ipv6_address(std::string_view text, char separator) {
  text = text.substr(0, kIpv6LookLength);

  // Separators, and the one double separator that stands for the left-out
  // groups (one at the very start is not taken as such).
  int separators = 0;
  size_t double_at = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != separator) continue;
    ++separators;
    if (i > 0 && i + 1 < text.size() && text[i + 1] == separator) {
      if (double_at != std::string_view::npos) return false;
      double_at = i;
    }
  }

  // The groups as commas-separated text, the left-out groups filled in as 0.
  std::array<char, kIpv6LookLength + 2 * kIpv6Groups> filled{};
  size_t length = 0;
  auto put = [&](char c) { filled[length++] = c == separator ? ',' : c; };
  if (double_at == std::string_view::npos) {
    for (char c : text) put(c);
  } else {
    for (size_t i = 0; i < double_at; ++i) put(text[i]);
    for (int k = 0; k < kIpv6Groups - separators; ++k) {
      put(',');
      put('0');
    }
    for (size_t i = double_at + 1; i < text.size(); ++i) put(text[i]);
  }
  std::string_view groups(filled.data(), length);

  uint16_t sum = 0;
  size_t pos = 0;
  for (int k = 0; k < kIpv6Groups; ++k) {
    if (k > 0) {
      if (pos >= groups.size() || groups[pos] != ',') return false;
      ++pos;
    }
    uint16_t value = 0;
    if (!read_hex_group(groups, pos, value)) return false;
    sum = static_cast<uint16_t>(sum + value);
  }
  return sum != 0;
}

bool valid_email_address(std::string_view text) {
  if (text.empty() || char_class(text[0]) != kLetter) return false;
  size_t at_count = 0;
  bool dot_after_at = false;
  uint8_t previous = kLetter;
  for (size_t i = 1; i < text.size(); ++i) {
    const uint8_t c = char_class(text[i]);
    if ((c & kNameCharacter) != 0) {
      // the common case: nothing to look at
    } else if (c == kAt) {
      if (++at_count > 1 || previous == kDot) return false;
    } else if (c == kDot) {
      if (previous == kDot || previous == kAt) return false;
      if (at_count > 0) dot_after_at = true;
    } else {
      return false;
    }
    previous = c;
  }
  return at_count == 1 && dot_after_at && previous != kDot && previous != kAt;
}

}  // namespace torvex
