#include "base/line_hash.h"

#include <cstring>

namespace torvex {
namespace {

constexpr uint64_t kFactor = 0x9E3779B97F4A7C15ULL;
constexpr uint64_t kLaneB = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t kLaneC = 0x165667B19E3779F9ULL;
constexpr uint64_t kLaneD = 0x27D4EB2F165667C5ULL;
constexpr uint64_t kFinal = 0xFF51AFD7ED558CCDULL;

uint64_t word_at(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

uint64_t rotate(uint64_t value, int by) { return (value << by) | (value >> (64 - by)); }

}  // namespace

uint64_t fold_line_hash(uint64_t hash, std::string_view text) {
  const char* bytes = text.data();
  const size_t size = text.size();
  // Four lanes of eight bytes a step: each step multiplies by an odd number,
  // so a word that differs keeps its lane different, and the lanes do not
  // wait for each other. The final mix brings the high bits down.
  uint64_t a = hash ^ (uint64_t{size} * kFactor);
  uint64_t b = hash ^ kLaneB;
  uint64_t c = hash ^ kLaneC;
  uint64_t d = hash ^ kLaneD;
  size_t at = 0;
  for (; at + 32 <= size; at += 32) {
    a = (a ^ word_at(bytes + at)) * kFactor;
    b = (b ^ word_at(bytes + at + 8)) * kFactor;
    c = (c ^ word_at(bytes + at + 16)) * kFactor;
    d = (d ^ word_at(bytes + at + 24)) * kFactor;
  }
  if (at + 16 <= size) {
    a = (a ^ word_at(bytes + at)) * kFactor;
    b = (b ^ word_at(bytes + at + 8)) * kFactor;
    at += 16;
  }
  if (at + 8 <= size) {
    c = (c ^ word_at(bytes + at)) * kFactor;
    at += 8;
  }
  if (at < size) {
    // The last bytes: the eight that end the text when it has them (some
    // taken twice), else one by one.
    uint64_t tail = 0;
    if (size >= 8) {
      tail = word_at(bytes + size - 8);
    } else {
      for (size_t i = 0; i < size; ++i) tail |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    d = (d ^ tail) * kFactor;
  }
  uint64_t h = a ^ rotate(b, 17) ^ rotate(c, 31) ^ rotate(d, 47);
  h ^= h >> 33;
  h *= kFinal;
  return h ^ (h >> 33);
}

}  // namespace torvex
