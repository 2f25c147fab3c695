// The checksum a nodelist carries in its first line, as the list's own header
// line does: the CRC-16 of everything after that line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace torvex {

// The checksum a first line carries: the five digits it ends with after
// ": ". nullopt for a line without one (a region's own segment).
std::optional<uint32_t> header_checksum(std::string_view first_line);

}  // namespace torvex
