/*
 * Turns console text, colours and positions into the bytes a terminal takes, and its escape
 * sequences back into key codes. The functions hold no state: text is appended to the caller's
 * string, and what the terminal can do comes in as arguments. Both screen-text functions share one
 * table for the window frame but treat the other high bytes differently.
 */
#include "platform/terminal_codes.h"

#include <array>
#include <cctype>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace torvex {
namespace {

bool contains_utf8_name(std::string_view value) {
  std::string lower;
  for (char c : value) {
    // Hyphens go and case is folded, so "en_US.UTF-8" and "en_US.utf8" both match. The cast
    // matters: std::tolower is undefined for a negative char.
    if (c != '-') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower.find("utf8") != std::string::npos;
}

// Console colour numbers (blue is 1, red 4) in ANSI order (red is 1, blue 4).
constexpr std::array<int, 8> kAnsiOrder = {0, 4, 2, 6, 1, 5, 3, 7};

// The double frame of the editing window, for terminals without UTF-8.
char ascii_frame(unsigned char byte) {
  switch (byte) {
    case 0xC9: case 0xBB: case 0xC8: case 0xBC: return '+';
    case 0xCD: return '=';
    case 0xBA: return '|';
    default: return static_cast<char>(byte);
  }
}

}  // namespace

bool locale_is_utf8(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang) {
  for (std::string_view value : {lc_all, lc_ctype, lang}) {
    // The first value set decides alone: LC_ALL "C" gives false even when LANG names UTF-8.
    if (!value.empty()) return contains_utf8_name(value);
  }
  return false;
}

bool terminal_has_colours(std::string_view term) { return !term.empty() && term != "dumb"; }

std::string ansi_colour_sequence(int foreground, int background) {
  // Keeps the low four bits, so the table index below stays within 0 to 7. Foreground 12 on
  // background 1 gives 90 + 1 and 40 + 4, the sequence "0;91;44"; its leading 0 clears earlier
  // attributes.
  foreground &= 15;
  background &= 15;
  int fg = (foreground < 8 ? 30 : 90) + kAnsiOrder[foreground & 7];
  int bg = (background < 8 ? 40 : 100) + kAnsiOrder[background & 7];
  return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

std::string cursor_position_sequence(int column, int row) {
  // The row goes first in the sequence, the reverse of the parameters.
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

void append_screen_text(std::string_view text, bool utf8, std::string& out) {
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    bool plain = byte >= 32 && byte < 127;
    if (plain) {
      out += c;
    } else if (utf8) {
      append_utf8(cp437_code_point(byte), out);
    } else if (byte < 128) {
      out += '?';
    } else {
      out += ascii_frame(byte);
    }
  }
}

void append_ascii_screen_text(std::string_view text, std::string& out) {
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      out += c;
    } else {
      char frame = byte >= 128 ? ascii_frame(byte) : '?';
      // ascii_frame hands back bytes it does not know unchanged, so a result still at 128 or above
      // was no frame character: 0xCD gives "=", 0xC4 gives "?".
      out += static_cast<unsigned char>(frame) >= 128 ? '?' : frame;
    }
  }
}

void append_ascii_console_text(std::string_view text, std::string& out) {
  for (char c : text) out += static_cast<unsigned char>(c) >= 128 ? '?' : c;
}

std::string window_size_note(int columns, int rows) {
  return "The line editor needs a terminal of " + std::to_string(columns) + " columns and " + std::to_string(rows) +
         " rows; its window is cut at the edge.\n";
}

int decode_escape_sequence(std::string_view sequence) {
  // The size test also keeps size() - 2 below from wrapping around.
  if (sequence.size() < 2 || (sequence[0] != '[' && sequence[0] != 'O')) return kExtendedKey;
  char final_byte = sequence.back();
  // What lies between introducer and final byte: "3" for "[3~", empty for "[A".
  std::string_view parameters = sequence.substr(1, sequence.size() - 2);
  if (final_byte == '~') {
    if (sequence[0] != '[') return kExtendedKey;
    if (parameters == "1" || parameters == "7") return kKeyHome;
    if (parameters == "4" || parameters == "8") return kKeyEnd;
    if (parameters == "2") return kKeyInsert;
    if (parameters == "3") return kKeyDelete;
    return kExtendedKey;
  }
  // Keys with a modifier ("[1;5C" for Ctrl+Right) are other keys.
  if (!parameters.empty() && parameters != "1") return kExtendedKey;
  // Parameters are empty or "1" here, so "[A", "OA" and "[1A" all mean Up.
  switch (final_byte) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    case 'H': return kKeyHome;
    case 'F': return kKeyEnd;
    default: return kExtendedKey;
  }
}

}  // namespace torvex
