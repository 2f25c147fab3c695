#include "base/crc16_blocks.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TORVEX_CARRYLESS_CRC 1
#endif

namespace torvex {

#ifdef TORVEX_CARRYLESS_CRC

namespace {

// x^n mod P, P the CRC polynomial x^16 + x^12 + x^5 + 1, as the bits of its
// coefficients.
constexpr uint64_t x_power_mod(unsigned n) {
  uint32_t r = 1;
  for (unsigned i = 0; i < n; ++i) {
    r <<= 1;
    if (r & 0x10000) r ^= 0x11021;
  }
  return r;
}

// The powers blocks are moved past with, found at compile time.
constexpr long long kPower128 = x_power_mod(128);
constexpr long long kPower192 = x_power_mod(192);
constexpr long long kPower512 = x_power_mod(512);
constexpr long long kPower576 = x_power_mod(576);

constexpr char kReverse[16] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};

// The block at p as a 128-bit number of its polynomial (see below).
__attribute__((target("pclmul,ssse3"))) inline __m128i load_block(const char* p) {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(kReverse)));
}

// held moved past n bits: the same remainder mod P as held x^n, in 128 bits;
// powers holds x^(n+64) mod P and x^n mod P.
__attribute__((target("pclmul,ssse3"))) inline __m128i move_on(__m128i held, __m128i powers) {
  return _mm_xor_si128(_mm_clmulepi64_si128(held, powers, 0x11), _mm_clmulepi64_si128(held, powers, 0x00));
}

}  // namespace

bool crc16_blocks_available() {
  static const bool available = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
  return available;
}

// The bytes are a polynomial, the first byte's top bit the highest power.
// A block read with its bytes reversed is that polynomial as a 128-bit
// number (bit i the coefficient of x^i). The remainder held so far, A = H x^64
// + L, moves past the next block B as A x^128 + B, which has the same
// remainder mod P as H (x^192 mod P) + L (x^128 mod P) + B: two carry-less
// products of 64 by 16 bits, so the sum fits in 128 bits again. Long runs
// are folded in four streams of every fourth block, each moved past four
// blocks at a time, so that the products of the streams overlap; the streams
// are joined at the end.
__attribute__((target("pclmul,ssse3"))) size_t crc16_fold_blocks(std::string_view bytes, uint16_t crc,
                                                                 std::array<unsigned char, 16>& remainder) {
  const __m128i one_block = _mm_set_epi64x(kPower192, kPower128);
  const size_t blocks = bytes.size() / 16;
  const char* p = bytes.data();
  // The CRC so far stands in front of the first two bytes.
  __m128i held = _mm_xor_si128(load_block(p), _mm_set_epi64x(static_cast<long long>(uint64_t{crc} << 48), 0));
  size_t block = 1;
  if (blocks >= 8) {
    const __m128i four_blocks = _mm_set_epi64x(kPower576, kPower512);
    __m128i streams[4] = {held, load_block(p + 16), load_block(p + 32), load_block(p + 48)};
    for (block = 4; block + 4 <= blocks; block += 4) {
      for (size_t k = 0; k < 4; ++k) {
        streams[k] = _mm_xor_si128(move_on(streams[k], four_blocks), load_block(p + 16 * (block + k)));
      }
    }
    held = streams[0];
    for (size_t k = 1; k < 4; ++k) held = _mm_xor_si128(move_on(held, one_block), streams[k]);
  }
  for (; block < blocks; ++block) held = _mm_xor_si128(move_on(held, one_block), load_block(p + 16 * block));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(remainder.data()),
                   _mm_shuffle_epi8(held, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kReverse))));
  return blocks * 16;
}

#else

bool crc16_blocks_available() { return false; }

size_t crc16_fold_blocks(std::string_view, uint16_t, std::array<unsigned char, 16>&) { return 0; }

#endif

}  // namespace torvex
