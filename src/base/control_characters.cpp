/*
 * Replaces control characters for display; text that needs no change comes back as a view of
 * itself, so only text with something to replace is copied.
 */
#include "base/control_characters.h"

namespace torvex {
namespace {

constexpr char kShownControl = '?';

bool shown_as_is(char c, bool keep_line_feeds) { return !is_control_character(c) || (keep_line_feeds && c == '\n'); }

}  // namespace

std::string caret_notation(char control) {
  const auto byte = static_cast<unsigned char>(control);
  std::string text(1, '^');
  // Byte 27 gives 27 + 64 = 91, so an escape reads "^[".
  text += byte == 0x7F ? '?' : static_cast<char>((byte & 0x1F) + '@');
  return text;
}

void append_shown_text(std::string_view text, std::string& out, bool keep_line_feeds) {
  for (char c : text) out += shown_as_is(c, keep_line_feeds) ? c : kShownControl;
}

std::string_view shown_text(std::string_view text, std::string& room, bool keep_line_feeds) {
  if (!holds_control_character(text)) return text;
  size_t first = 0;
  while (first < text.size() && shown_as_is(text[first], keep_line_feeds)) ++first;
  if (first == text.size()) return text;  // line feeds only, and they stay
  room.assign(text.substr(0, first));
  append_shown_text(text.substr(first), room, keep_line_feeds);
  return room;
}

std::string shown_text(std::string_view text) {
  std::string room;
  // The view may point into room, which ends with this call, so the characters are copied out.
  return std::string(shown_text(text, room));
}

}  // namespace torvex
