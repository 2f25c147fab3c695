/*
 * Looks up the plain ASCII letter to write for a byte from 128 up, by a linear search through a
 * fixed table.
 */
#include "validate/suspect_characters.h"

namespace torvex {
namespace {

struct PlainLetter {
  unsigned char code;
  char letter;
};

// The accented letters of code page 437 and the letters written for them.
constexpr PlainLetter kPlainLetters[] = {
    {0x80, 'C'}, {0x81, 'u'}, {0x82, 'e'}, {0x83, 'a'}, {0x84, 'a'}, {0x85, 'a'}, {0x86, 'a'},
    {0x87, 'c'}, {0x88, 'e'}, {0x89, 'e'}, {0x8A, 'e'}, {0x8B, 'i'}, {0x8C, 'i'}, {0x8D, 'i'},
    {0x8E, 'A'}, {0x8F, 'A'}, {0x90, 'E'}, {0x91, 'a'}, {0x92, 'A'}, {0x93, 'o'}, {0x94, 'o'},
    {0x95, 'o'}, {0x96, 'u'}, {0x98, 'y'}, {0x99, 'O'}, {0x9A, 'U'}, {0x9B, 'c'}, {0x9F, 'f'},
    {0xA0, 'a'}, {0xA1, 'i'}, {0xA2, 'o'}, {0xA3, 'u'}, {0xA4, 'n'}, {0xA5, 'N'},
};

}  // namespace

char plain_letter_for(char suspect) {
  // Where char is signed, 0x81 reads as -127 and would match no code in the table, so the
  // comparison is made unsigned.
  const auto code = static_cast<unsigned char>(suspect);
  for (const PlainLetter& entry : kPlainLetters) {
    if (entry.code == code) return entry.letter;
  }
  // ASCII characters and codes from 0xA6 up end here.
  return '?';
}

}  // namespace torvex
