// Checks a written pointlist the way other nodelist tools do, with a CRC
// computed bit by bit apart from the program's own table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace torvex::testing {

// CRC-16/XMODEM, one bit at a time.
uint16_t bitwise_crc(std::string_view bytes);

// Success when the header line ends in the five-digit CRC of every byte after
// it up to the end-of-file mark (the last byte, 26), no other Ctrl-Z occurs
// and every line ends in CR LF.
::testing::AssertionResult is_valid_list(const std::string& bytes);

}  // namespace torvex::testing
