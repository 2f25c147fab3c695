// Numbers in option values, read the way the C library's "%d" and "%u"
// conversions read them: leading white space passed over, an optional sign,
// then decimal digits up to the first other character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace torvex {

// A signed number as "%d" reads it; nullopt when no digit follows. Values
// beyond the 32-bit range are held at its ends.
std::optional<int32_t> read_decimal(std::string_view text);

// The same number held within the range of a signed 16-bit setting.
std::optional<int16_t> read_decimal16(std::string_view text);

// Reads up to count unsigned numbers as "%u<s0>%u<s1>%u..." does, where the
// separators s0, s1, ... must appear literally between them (separators holds
// count - 1 characters). A minus sign wraps the number around as "%u" does.
// Returns how many numbers were read; numbers[0..result) hold them.
size_t read_unsigned_sequence(std::string_view text, std::string_view separators, uint32_t* numbers, size_t count);

}  // namespace torvex
