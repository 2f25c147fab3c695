// Finding one byte value in text without a library call. Most searches here
// end within a few bytes (the next comma of a line, the line feed that ends
// a line written), where calling memchr costs more than the search itself.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace torvex {

#if defined(__SSE2__)
// Bit i is set where the byte at p + i is byte, for the sixteen bytes at p.
inline unsigned byte_marks_16(const char* p, char byte) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))));
}

// The same for the sixty-four bytes at p.
inline uint64_t byte_marks_64(const char* p, char byte) {
  uint64_t marks = 0;
  for (unsigned k = 0; k < 4; ++k) marks |= static_cast<uint64_t>(byte_marks_16(p + 16 * k, byte)) << (16 * k);
  return marks;
}

// Bit i is set where the byte at p + i is a control character (below 0x20,
// or 0x7F), for the sixteen bytes at p.
inline unsigned control_marks_16(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i below_blank = _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xE0))),
                                             _mm_setzero_si128());
  const __m128i deletes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(below_blank, deletes)));
}
#endif

// The position of the first byte at or after pos, or npos; as
// std::string_view::find for one character.
inline size_t find_byte(std::string_view text, char byte, size_t pos = 0) {
  const size_t size = text.size();
  if (pos >= size) return std::string_view::npos;
#if defined(__SSE2__)
  auto marks_at = [&](size_t at) { return byte_marks_16(text.data() + at, byte); };
  for (; size - pos >= 16; pos += 16) {
    if (const unsigned marks = marks_at(pos); marks != 0) return pos + static_cast<size_t>(std::countr_zero(marks));
  }
  if (size >= 16) {
    // The last sixteen bytes of the text, those before pos left out.
    const unsigned marks = marks_at(size - 16) >> (pos - (size - 16));
    return marks != 0 ? pos + static_cast<size_t>(std::countr_zero(marks)) : std::string_view::npos;
  }
#endif
  for (; pos < size; ++pos) {
    if (text[pos] == byte) return pos;
  }
  return std::string_view::npos;
}

}  // namespace torvex
