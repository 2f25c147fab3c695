/*
 * Feeds scripted terminal input to read_key_from and compares the keys that come out with a table.
 * Each case lists reads with pauses; ScriptedBytes hands them out through the KeyBytes interface
 * without really waiting, and keys_of collects keys until the input ends. The KeyRules of a case
 * matter as much as its bytes: the same ESC x is one key from a terminal and two from a pipe.
 */
#include "platform/key_reader.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace torvex::testing {
namespace {

// Bytes as a terminal delivers them: reads that come together, each after a
// pause of some milliseconds.
struct Read {
  int pause_ms;
  std::string bytes;
};

class ScriptedBytes : public KeyBytes {
 public:
  explicit ScriptedBytes(std::vector<Read> reads) : reads_(reads.begin(), reads.end()) {}

  // Time passes only through the timeouts given. With a pause of 300 and a timeout of 100, two
  // calls give kNoByteYet and the third gives the byte. A timeout of 0 leaves the pause as it is,
  // and a negative one skips it.
  int next_byte(int timeout_ms) override {
    while (!reads_.empty() && reads_.front().bytes.empty()) reads_.pop_front();
    if (reads_.empty()) return kNoMoreBytes;
    Read& read = reads_.front();
    if (read.pause_ms > 0) {
      if (timeout_ms >= 0 && timeout_ms < read.pause_ms) {
        read.pause_ms -= timeout_ms;
        return kNoByteYet;
      }
      // The pause is used up, so the rest of this read follows at once, even with a timeout of 0.
      read.pause_ms = 0;
    }
    unsigned char byte = static_cast<unsigned char>(read.bytes.front());
    read.bytes.erase(0, 1);
    return byte;
  }

  void unread(unsigned char byte) override {
    // A byte put back has to be ready at once. When the front read still has its pause to come,
    // the byte goes into a read of its own before it; otherwise it would wait for that pause too.
    if (reads_.empty() || reads_.front().pause_ms > 0) reads_.push_front({0, ""});
    reads_.front().bytes.insert(reads_.front().bytes.begin(), static_cast<char>(byte));
  }

 private:
  std::deque<Read> reads_;
};

std::vector<int> keys_of(std::vector<Read> reads, const KeyRules& rules) {
  ScriptedBytes bytes(std::move(reads));
  std::vector<int> keys;
  // One ScriptedBytes serves all calls, so a byte that one key puts back begins the next key.
  for (int key = read_key_from(bytes, rules); key != -1; key = read_key_from(bytes, rules)) keys.push_back(key);
  return keys;
}

constexpr KeyRules kTerminal{.terminal = true, .utf8 = true};
constexpr KeyRules kLatinTerminal{.terminal = true, .utf8 = false};
// With utf8 set here as well, the pipe cases show that it has no effect without a terminal: C3 A4
// stays two keys.
constexpr KeyRules kPipe{.terminal = false, .utf8 = true};

// A pause of 10 falls inside a key, one of 300 ends it.
TEST(KeyReader, TerminalBytesBecomeKeys) {
  struct Case {
    const char* what;
    std::vector<Read> reads;
    KeyRules rules;
    std::vector<int> keys;
  } cases[] = {
      {"plain keys, LF and DEL", {{0, "a1\n\x7f"}}, kTerminal, {'a', '1', kKeyEnter, kKeyBackspace}},
      {"cursor keys in both modes", {{0, "\x1b[D"}, {300, "\x1bOC"}}, kTerminal, {kKeyLeft, kKeyRight}},
      {"Delete, then a letter", {{0, "\x1b[3~x"}}, kTerminal, {kKeyDelete, 'x'}},
      // The Linux console's F1: the letter after the second "[" is part of the key.
      {"ESC [ [ A is one unknown key", {{0, "1\x1b[[Ax"}}, kTerminal, {'1', kExtendedKey, 'x'}},
      {"ESC [ [ E split over reads", {{0, "\x1b["}, {10, "["}, {10, "E"}, {300, "y"}}, kTerminal,
       {kExtendedKey, 'y'}},
      {"Alt+x is one unknown key", {{0, "\x1bx"}, {300, "\r"}}, kTerminal, {kExtendedKey, kKeyEnter}},
      {"a lone ESC stays ESC", {{0, "\x1b"}, {300, "x"}}, kTerminal, {kKeyEscape, 'x'}},
      {"ESC then ENTER at once", {{0, "\x1b\r"}}, kTerminal, {kKeyEscape, kKeyEnter}},
      {"two ESC", {{0, "\x1b\x1b"}}, kTerminal, {kKeyEscape, kKeyEscape}},
      {"ENTER ends a cut sequence", {{0, "\x1b[1\r"}}, kTerminal, {kExtendedKey, kKeyEnter}},
      {"a modified key is unknown", {{0, "\x1b[1;5Cz"}}, kTerminal, {kExtendedKey, 'z'}},
      // UTF-8: one key, the code page 437 byte where there is one.
      {"\u00E4 as one key", {{0, "\xC3\xA4"}}, kTerminal, {0x84}},
      {"\u00E4 in two reads", {{0, "\xC3"}, {10, "\xA4" "b"}}, kTerminal, {0x84, 'b'}},
      {"\u20AC has no byte", {{0, "\xE2\x82\xAC" "c"}}, kTerminal, {kExtendedKey, 'c'}},
      {"an emoji is one key", {{0, "\xF0\x9F\x98\x80" "d"}}, kTerminal, {kExtendedKey, 'd'}},
      {"a cut character", {{0, "\xC3" "e"}}, kTerminal, {kExtendedKey, 'e'}},
      {"Latin-1 terminal: bytes are keys", {{0, "\xE4\xC3\xA4"}}, kLatinTerminal, {0xE4, 0xC3, 0xA4}},
      // Input that is no terminal keeps its rules.
      {"pipe: ESC then x", {{0, "\x1bx"}}, kPipe, {kKeyEscape, 'x'}},
      {"pipe: ESC [ [ ends at the second [", {{0, "\x1b[[A"}}, kPipe, {kExtendedKey, 'A'}},
      {"pipe: UTF-8 bytes are keys", {{0, "\xC3\xA4"}}, kPipe, {0xC3, 0xA4}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.reads, c.rules), c.keys) << c.what;
}

}  // namespace
}  // namespace torvex::testing
