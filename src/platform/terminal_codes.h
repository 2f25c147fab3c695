// What the terminal layer sends to and reads from a terminal, kept free of
// system calls so that it can be checked on its own: locale and colour
// detection, colour and cursor sequences, screen text and the escape
// sequences of the extended keys.
#pragma once

#include <string>
#include <string_view>

namespace torvex {

// Whether the locale that decides the character type (LC_ALL, else LC_CTYPE,
// else LANG; an empty value counts as unset) uses UTF-8.
bool locale_is_utf8(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang);

// Whether a terminal of this TERM type shows colours (not when unset or "dumb").
bool terminal_has_colours(std::string_view term);

// The ANSI sequence that selects a 16-colour console foreground and background.
std::string ansi_colour_sequence(int foreground, int background);

// The ANSI sequence that moves the cursor to a column and row (from 1).
std::string cursor_position_sequence(int column, int row);

// Appends text as it is shown in screen cells. On a UTF-8 terminal every byte
// below 32, 127 and every byte from 128 up becomes its code page 437
// character; elsewhere control bytes show as "?", the window frame in ASCII,
// and other bytes are sent as they are.
void append_screen_text(std::string_view text, bool utf8, std::string& out);

// Appends text for a terminal without UTF-8 so that every byte is one
// printable cell: the window frame in ASCII, control bytes and other bytes
// from 128 up as "?" (on an 8-bit terminal 0x80 to 0x9F are control codes).
void append_ascii_screen_text(std::string_view text, std::string& out);

// Appends console text for a terminal without UTF-8: bytes from 128 up show
// as "?", all others go as they are (line ends, tabs and the bell act).
void append_ascii_console_text(std::string_view text, std::string& out);

// What the console says when the terminal is smaller than the line editor's window.
std::string window_size_note(int columns, int rows);

// The key of an escape sequence given without its leading ESC, such as "[A"
// or "[3~" (see the key constants of the platform); kExtendedKey for a
// sequence that names no key the program knows.
int decode_escape_sequence(std::string_view sequence);

// Whether a byte ends a control sequence that began with ESC "[".
inline bool is_sequence_final_byte(int byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace torvex
