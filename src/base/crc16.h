// CRC-16/XMODEM (polynomial 0x1021, from 0, bits not reflected): the
// checksum of a list or a nodelist after its header line.
#pragma once

#include <cstdint>
#include <string_view>

namespace torvex {

// Folds one byte into the CRC.
uint16_t crc16_update(uint8_t byte, uint16_t crc);

// Folds bytes into the CRC as they are, no carriage return added (the bytes
// of a list read back from disk).
uint16_t crc16_of_bytes(std::string_view bytes, uint16_t crc);

// The same by tables alone, sixteen bytes a step: what crc16_of_bytes does
// on a processor without carry-less multiplication.
uint16_t crc16_by_table(std::string_view bytes, uint16_t crc);

}  // namespace torvex
