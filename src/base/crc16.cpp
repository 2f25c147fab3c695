#include "base/crc16.h"

#include <array>
#include <cstddef>
#include <utility>

#include "base/crc16_blocks.h"

namespace torvex {
namespace {

// Slice k holds, for each byte, its CRC followed by k zero bytes, so sixteen
// bytes are folded in one step (slicing by sixteen): the two bytes of the
// CRC meet the first two bytes of the step, each byte looks up its own slice.
constexpr size_t kSlices = 16;
using CrcSlices = std::array<std::array<uint16_t, 256>, kSlices>;

constexpr CrcSlices make_crc_slices() {
  CrcSlices slices{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned value = i << 8;
    for (int step = 0; step < 8; ++step) {
      value = (value & 0x8000) ? ((value << 1) ^ 0x1021) : (value << 1);
      value &= 0xFFFF;
    }
    slices[0][i] = static_cast<uint16_t>(value);
  }
  for (size_t k = 1; k < kSlices; ++k) {
    for (unsigned i = 0; i < 256; ++i) {
      const uint16_t previous = slices[k - 1][i];
      slices[k][i] = static_cast<uint16_t>((previous << 8) ^ slices[0][previous >> 8]);
    }
  }
  return slices;
}

constexpr CrcSlices kCrcSlices = make_crc_slices();

// Folds the n bytes at p (2 <= n <= kSlices) in one step.
template <size_t n>
inline uint16_t crc16_step(const unsigned char* p, uint16_t crc) {
  unsigned value = kCrcSlices[n - 1][p[0] ^ (crc >> 8)] ^ kCrcSlices[n - 2][p[1] ^ (crc & 0xFF)];
  [&]<size_t... k>(std::index_sequence<k...>) {
    ((value ^= kCrcSlices[n - 3 - k][p[2 + k]]), ...);
  }(std::make_index_sequence<n - 2>{});
  return static_cast<uint16_t>(value);
}

// Runs this long are folded by carry-less multiplication where the
// processor has it: shorter ones gain nothing over the tables.
constexpr size_t kBlockFoldLeast = 32;

// Folds bytes into the CRC, sixteen at a time while sixteen are left.
uint16_t crc16_fold(std::string_view bytes, uint16_t crc) {
  if (bytes.size() >= kBlockFoldLeast && crc16_blocks_available()) {
    std::array<unsigned char, 16> remainder;
    const size_t taken = crc16_fold_blocks(bytes, crc, remainder);
    crc = crc16_step<kSlices>(remainder.data(), 0);
    bytes.remove_prefix(taken);
  }
  return crc16_by_table(bytes, crc);
}

}  // namespace

uint16_t crc16_by_table(std::string_view bytes, uint16_t crc) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t left = bytes.size();
  for (; left >= kSlices; left -= kSlices, p += kSlices) crc = crc16_step<kSlices>(p, crc);
  // The rest in steps of eight, four and two bytes, the last one alone.
  if (left >= 8) {
    crc = crc16_step<8>(p, crc);
    left -= 8;
    p += 8;
  }
  if (left >= 4) {
    crc = crc16_step<4>(p, crc);
    left -= 4;
    p += 4;
  }
  if (left >= 2) {
    crc = crc16_step<2>(p, crc);
    left -= 2;
    p += 2;
  }
  if (left > 0) crc = crc16_update(*p, crc);
  return crc;
}

uint16_t crc16_update(uint8_t byte, uint16_t crc) {
  return static_cast<uint16_t>((crc << 8) ^ kCrcSlices[0][((crc >> 8) ^ byte) & 0xFF]);
}

uint16_t crc16_of_bytes(std::string_view bytes, uint16_t crc) { return crc16_fold(bytes, crc); }

}  // namespace torvex
