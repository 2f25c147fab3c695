// The bytes of lists and segments as they stand on disk, built apart from
// the program's own code: CR LF line ends and the CRC computed bit by bit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvex::testing {

// Text with each line feed written as CR LF.
std::string to_crlf(std::string_view text);

// CRC-16/XMODEM, one bit at a time.
uint16_t bitwise_crc(std::string_view bytes);

}  // namespace torvex::testing
