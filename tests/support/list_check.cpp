/*
 * Checks a finished list from the outside in: header and end mark first, then line ends, and the
 * checksum last.
 */
#include "support/list_check.h"

namespace torvex::testing {

::testing::AssertionResult is_valid_list(const std::string& bytes) {
  size_t header_end = bytes.find("\r\n");
  // Passing this also means bytes is not empty, which back() below needs.
  if (header_end == std::string::npos || header_end < 5) return ::testing::AssertionFailure() << "no header line";
  if (bytes.back() != '\x1a') return ::testing::AssertionFailure() << "no end-of-file mark";
  std::string digits = bytes.substr(header_end - 5, 5);
  if (digits.find_first_not_of("0123456789") != std::string::npos) {
    return ::testing::AssertionFailure() << "no checksum in " << bytes.substr(0, header_end);
  }
  // The 3 stands for the header's CR LF and the final mark.
  std::string body = bytes.substr(header_end + 2, bytes.size() - header_end - 3);
  if (body.find('\x1a') != std::string::npos) return ::testing::AssertionFailure() << "Ctrl-Z inside the list";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      return ::testing::AssertionFailure() << "bare LF at " << i;
    }
  }
  unsigned crc = bitwise_crc(body);
  // Five checked digits cannot make stoi throw.
  if (static_cast<unsigned>(std::stoi(digits)) != crc) {
    return ::testing::AssertionFailure() << "header shows " << digits << ", CRC is " << crc;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace torvex::testing
