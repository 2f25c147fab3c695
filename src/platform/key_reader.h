// Turns the bytes a keyboard sends into keys: escape sequences of the
// extended keys, Alt+key, and on a UTF-8 terminal a character of several
// bytes. Kept free of system calls so that it can be checked on its own.
#pragma once

namespace torvex {

// Where the bytes come from.
class KeyBytes {
 public:
  virtual ~KeyBytes() = default;
  // The next byte, waiting up to timeout_ms (-1: forever); kNoByteYet when
  // none came in time, kNoMoreBytes at the end of input.
  virtual int next_byte(int timeout_ms) = 0;
  // Gives a byte back; it is the next one read.
  virtual void unread(unsigned char byte) = 0;

  static constexpr int kNoByteYet = -1;
  static constexpr int kNoMoreBytes = -2;
};

struct KeyRules {
  // Input is a terminal: sequences are read to their end, Alt+key is one
  // key, and with utf8 a multi-byte character is one key. Input from a file
  // or a pipe keeps the plain rules (a byte after ESC other than "[" or "O"
  // is a key of its own, a sequence ends at its first final byte).
  bool terminal = false;
  bool utf8 = false;
};

// How long the later bytes of one key may take to come.
constexpr int kSequenceWaitMs = 50;

// Reads one key (see the key constants of the platform); -1 at the end of
// input. A key the program does not know is kExtendedKey.
int read_key_from(KeyBytes& bytes, const KeyRules& rules);

}  // namespace torvex
