// Suspect characters: bytes from 128 up, and the plain letters that the
// accented letters of code page 437 stand for.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace torvex {

constexpr unsigned char kFirstSuspectCharacter = 0x80;

inline bool is_suspect_character(char c) { return static_cast<unsigned char>(c) >= kFirstSuspectCharacter; }

// Whether text holds a suspect character, looked at eight bytes at a time:
// most fields hold none.
inline bool holds_suspect_character(std::string_view text) {
  static_assert(kFirstSuspectCharacter == 0x80, "a suspect character is a byte with its high bit set");
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  constexpr size_t kWord = sizeof(uint64_t);
  uint64_t seen = 0;
  if (text.size() < kWord) {
    for (char c : text) seen |= static_cast<unsigned char>(c);
    return (seen & kHighBits) != 0;
  }
  // Whole words, the last one ending with the text (it may overlap the one before).
  for (size_t i = 0;; i += kWord) {
    if (i + kWord > text.size()) i = text.size() - kWord;
    uint64_t word;
    std::memcpy(&word, text.data() + i, kWord);
    seen |= word;
    if (i + kWord == text.size()) break;
  }
  return (seen & kHighBits) != 0;
}

// The plain letter for a suspect character, or '?' when it has none.
char plain_letter_for(char suspect);

}  // namespace torvex
