// Character classes, keyword tests and the number reader shared by both
// passes over the segments. Classes are the ASCII ones: bytes from 128 up
// belong to none.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace torvex {

inline bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Codes 33 to 126.
inline bool is_printable(char c) { return c >= '!' && c <= '~'; }

// True when every character is white space (also for the empty text).
bool is_blank_line(std::string_view text);

// True when text begins with prefix, letter case ignored.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);
// True when both texts are equal, letter case ignored.
bool equals_ignoring_case(std::string_view a, std::string_view b);

// Reads unsigned 16-bit numbers the way "%u" does: white space before each
// number is passed over, then decimal digits (kept modulo 65536). Between the
// numbers the characters of separators must follow exactly, one per gap; so
// separators ":/." reads "%u:%u/%u.%u". values[i] is written only for the
// numbers read. Returns how many numbers were read.
int read_numbers(std::string_view text, std::string_view separators, uint16_t* values);

// Reads one "%u" number into value; false (value unchanged) when none is there.
bool read_number(std::string_view text, uint16_t& value);

}  // namespace torvex
