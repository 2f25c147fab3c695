// Checks a written pointlist the way other nodelist tools do, with a CRC
// computed bit by bit apart from the program's own table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/list_bytes.h"

namespace torvex::testing {

// Success when the header line ends in the five-digit CRC of every byte after
// it up to the end-of-file mark (the last byte, 26), no other Ctrl-Z occurs
// and every line ends in CR LF.
::testing::AssertionResult is_valid_list(const std::string& bytes);

}  // namespace torvex::testing
