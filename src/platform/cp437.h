// Code page 437, the character set of the lists and of the editing window,
// shown on a UTF-8 terminal as the Unicode characters it stands for.
#pragma once

#include <string>
#include <string_view>

namespace torvex {

// The Unicode code point of a code page 437 byte. Bytes below 32 and 127 give
// their graphic glyphs (the ones a PC screen shows for them).
char32_t cp437_code_point(unsigned char byte);

// The byte from 128 up that stands for a code point, or -1 when code page 437
// has no such character there.
int cp437_byte(char32_t code_point);

// Appends a code point in UTF-8.
void append_utf8(char32_t code_point, std::string& out);

// Appends text to out with every byte from 128 up turned into the UTF-8 of its
// code page 437 character; other bytes are copied unchanged.
void append_cp437_as_utf8(std::string_view text, std::string& out);

}  // namespace torvex
