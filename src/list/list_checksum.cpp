#include "list/list_checksum.h"

#include <array>

namespace torvex {
namespace {

struct CrcTable {
  std::array<uint8_t, 256> high{};
  std::array<uint8_t, 256> low{};
};

constexpr CrcTable make_crc_table() {
  CrcTable table;
  for (unsigned i = 0; i < 256; ++i) {
    unsigned value = i << 8;
    for (int step = 0; step < 8; ++step) {
      value = (value & 0x8000) ? ((value << 1) ^ 0x1021) : (value << 1);
      value &= 0xFFFF;
    }
    table.high[i] = static_cast<uint8_t>(value >> 8);
    table.low[i] = static_cast<uint8_t>(value & 0xFF);
  }
  return table;
}

constexpr CrcTable kCrcTable = make_crc_table();

}  // namespace

uint16_t crc16_update(uint8_t byte, uint16_t crc) {
  unsigned index = ((crc >> 8) ^ byte) & 0xFF;
  return static_cast<uint16_t>((((crc & 0xFF) ^ kCrcTable.high[index]) << 8) | kCrcTable.low[index]);
}

uint16_t crc16_of_bytes(std::string_view bytes, uint16_t crc) {
  for (char c : bytes) crc = crc16_update(static_cast<uint8_t>(c), crc);
  return crc;
}

uint16_t write_list_text(std::string_view text, TextFile& file, uint16_t crc) {
  for (char c : text) {
    if (c == '\n') crc = crc16_update('\r', crc);
    crc = crc16_update(static_cast<uint8_t>(c), crc);
  }
  file.write(text);
  return crc;
}

}  // namespace torvex
