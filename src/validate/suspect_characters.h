// Suspect characters: bytes from 128 up, and the plain letters that the
// accented letters of code page 437 stand for.
#pragma once

namespace torvex {

constexpr unsigned char kFirstSuspectCharacter = 0x80;

inline bool is_suspect_character(char c) { return static_cast<unsigned char>(c) >= kFirstSuspectCharacter; }

// The plain letter for a suspect character, or '?' when it has none.
char plain_letter_for(char suspect);

}  // namespace torvex
