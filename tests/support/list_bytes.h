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

// A whole list as a run leaves it: the header line with the CRC of the body
// (written with CR LF), the body and the end-of-file mark.
std::string whole_list(std::string_view header, std::string_view body);

}  // namespace torvex::testing
