/*
 * Builds the expected bytes of a list: whole_list first turns the body's line feeds into CR LF and
 * then takes the CRC over those converted bytes, leaving out the header line and the closing 0x1A.
 */
#include "support/list_bytes.h"

#include <cstdio>

namespace torvex::testing {

std::string to_crlf(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char c : text) {
    // Text that already has CR LF comes out as CR CR LF.
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

uint16_t bitwise_crc(std::string_view bytes) {
  uint16_t crc = 0;
  for (unsigned char byte : bytes) {
    crc ^= static_cast<uint16_t>(byte << 8);
    for (int i = 0; i < 8; ++i) {
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
  }
  return crc;
}

std::string whole_list(std::string_view header, std::string_view body) {
  std::string bytes = to_crlf(body);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%05u", static_cast<unsigned>(bitwise_crc(bytes)));
  return std::string(header) + " : " + digits + "\r\n" + bytes + "\x1A";
}

}  // namespace torvex::testing
