// The list checksum: CRC-16/XMODEM of everything after the header line, as
// the bytes reach the disk (each line feed preceded by a carriage return).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text_file.h"

namespace torvex {

// Folds one byte into the CRC.
uint16_t crc16_update(uint8_t byte, uint16_t crc);

// Folds bytes into the CRC as they are, no carriage return added (the bytes
// of a list read back from disk).
uint16_t crc16_of_bytes(std::string_view bytes, uint16_t crc);

// The same by tables alone, sixteen bytes a step: what crc16_of_bytes does
// on a processor without carry-less multiplication.
uint16_t crc16_by_table(std::string_view bytes, uint16_t crc);

// Writes text to the list in text mode and folds the bytes it became there
// (a carriage return before every line feed) into the CRC. Returns the new
// CRC, which the caller stores as the list checksum.
uint16_t write_list_text(std::string_view text, TextFile& file, uint16_t crc);

}  // namespace torvex
