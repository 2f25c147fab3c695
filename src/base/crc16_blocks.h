// CRC-16/XMODEM over long runs, sixteen bytes a step by carry-less
// multiplication where the processor has it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace torvex {

// Whether crc16_fold_blocks can be used on this processor.
bool crc16_blocks_available();

// Folds the whole sixteen-byte blocks of bytes (at least one), with crc
// standing in front of them, into sixteen bytes whose CRC from 0 is the CRC
// of those blocks from crc. Returns how many bytes it took (a multiple of
// sixteen). Only when crc16_blocks_available().
size_t crc16_fold_blocks(std::string_view bytes, uint16_t crc, std::array<unsigned char, 16>& remainder);

}  // namespace torvex
