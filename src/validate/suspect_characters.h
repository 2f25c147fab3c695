// Suspect characters: bytes from 128 up, and the plain letters that the
// accented letters of code page 437 stand for.
#pragma once

#include <string_view>

namespace torvex {

constexpr unsigned char kFirstSuspectCharacter = 0x80;

inline bool is_suspect_character(char c) { return static_cast<unsigned char>(c) >= kFirstSuspectCharacter; }

// Whether text holds a suspect character, looked at eight bytes at a time:
// most fields hold none.
bool holds_suspect_character(std::string_view text);

// The plain letter for a suspect character, or '?' when it has none.
char plain_letter_for(char suspect);

}  // namespace torvex
