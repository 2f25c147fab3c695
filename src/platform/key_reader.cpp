#include "platform/key_reader.h"

#include <string>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/terminal_codes.h"

namespace torvex {
namespace {

constexpr size_t kLongestSequence = 16;  // longer ones name no key we know

bool is_printable(int byte) { return byte >= 32 && byte <= 126; }

// The rest of a sequence after ESC "[" or ESC "O" (given as first).
int read_sequence(KeyBytes& bytes, const KeyRules& rules, char first) {
  std::string sequence(1, first);
  if (rules.terminal && first == '[') {
    // The Linux console's F1 to F5: ESC "[" "[" and one letter.
    int next = bytes.next_byte(kSequenceWaitMs);
    if (next == '[') {
      int letter = bytes.next_byte(kSequenceWaitMs);
      if (letter >= 0 && !is_printable(letter)) bytes.unread(static_cast<unsigned char>(letter));
      return kExtendedKey;
    }
    if (next >= 0) bytes.unread(static_cast<unsigned char>(next));
  }
  while (sequence.size() < kLongestSequence) {
    int next = bytes.next_byte(kSequenceWaitMs);
    if (next < 0) break;
    // A control byte typed right after an incomplete sequence is a key of its own.
    if (rules.terminal && next < 32) {
      bytes.unread(static_cast<unsigned char>(next));
      return kExtendedKey;
    }
    sequence += static_cast<char>(next);
    // After ESC "O" one byte names the key; after ESC "[" the final byte.
    if (first == 'O' || is_sequence_final_byte(next)) break;
  }
  return decode_escape_sequence(sequence);
}

// A character of 2 to 4 bytes whose lead byte has been read: its code page
// 437 byte when it has one, else an unknown key. The bytes belong together
// whatever they are, so none of them is left for a later key.
int read_utf8_character(KeyBytes& bytes, int lead) {
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  char32_t code_point = static_cast<char32_t>(lead & (0x3F >> (length - 1)));
  for (int i = 1; i < length; ++i) {
    int next = bytes.next_byte(kSequenceWaitMs);
    if (next < 0) return kExtendedKey;
    if ((next & 0xC0) != 0x80) {
      bytes.unread(static_cast<unsigned char>(next));
      return kExtendedKey;
    }
    code_point = (code_point << 6) | static_cast<char32_t>(next & 0x3F);
  }
  int byte = cp437_byte(code_point);
  return byte >= 128 ? byte : kExtendedKey;
}

}  // namespace

int read_key_from(KeyBytes& bytes, const KeyRules& rules) {
  int c = bytes.next_byte(-1);
  if (c == KeyBytes::kNoMoreBytes || c < 0) return -1;
  if (c == 10) return kKeyEnter;
  if (c == 127) return kKeyBackspace;
  if (rules.terminal && rules.utf8 && c >= 0xC2 && c <= 0xF4) return read_utf8_character(bytes, c);
  if (c != 27) return c;
  // An escape sequence follows within a short time; a lone ESC does not.
  int second = bytes.next_byte(kSequenceWaitMs);
  if (second < 0) return kKeyEscape;
  if (second == '[' || second == 'O') return read_sequence(bytes, rules, static_cast<char>(second));
  // Alt+key: ESC and the key's character together.
  if (rules.terminal && is_printable(second)) return kExtendedKey;
  bytes.unread(static_cast<unsigned char>(second));
  return kKeyEscape;
}

}  // namespace torvex
