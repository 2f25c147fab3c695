// Control characters in texts that come from input files. On a terminal they
// act (an escape sequence, a bell, a cleared screen), in a netmail message a
// byte 1 at a line's start makes a kludge line: every output shows each of
// them as "?", one character for one, so carets under a line stay in their
// columns. The bytes themselves are kept wherever the program holds them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/byte_search.h"

namespace torvex {

// Bytes below a blank and 127. The line reader leaves no NUL, tab, carriage
// return or line feed in a line; in other texts they count as control
// characters too.
inline bool is_control_character(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Whether text holds a control character, looked at sixteen (or eight)
// bytes at a time: nearly every text holds none.
inline bool holds_control_character(std::string_view text) {
#if defined(__SSE2__)
  // Sixteen bytes a step, the last step taking the text's last sixteen.
  if (text.size() >= 16) {
    size_t at = 0;
    for (; at + 16 <= text.size(); at += 16) {
      if (control_marks_16(text.data() + at) != 0) return true;
    }
    return at < text.size() && control_marks_16(text.data() + text.size() - 16) != 0;
  }
#endif
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  constexpr size_t kWord = sizeof(uint64_t);
  size_t i = 0;
  for (; i + kWord <= text.size(); i += kWord) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, kWord);
    // A byte below 0x20, or a byte 0x7F (which gives a zero byte with 0x7F
    // taken away by exclusive-or); bytes from 128 up give neither.
    const uint64_t deletes = word ^ (kOnes * 0x7F);
    if ((((word - kOnes * 0x20) | (deletes - kOnes)) & ~word & kHighBits) != 0) return true;
  }
  for (; i < text.size(); ++i) {
    if (is_control_character(text[i])) return true;
  }
  return false;
}

// The control character in caret notation: "^@" to "^_" for 0 to 31, "^?" for 127.
std::string caret_notation(char control);

// Appends text with every control character as "?"; a line feed stays when
// keep_line_feeds is set (console and log texts carry their own line ends).
void append_shown_text(std::string_view text, std::string& out, bool keep_line_feeds = false);

// The text as it is shown: text itself when it holds no control character
// (but line feeds, when kept), else a copy in room with each one as "?".
std::string_view shown_text(std::string_view text, std::string& room, bool keep_line_feeds = false);

// The same, as a text of its own.
std::string shown_text(std::string_view text);

}  // namespace torvex
