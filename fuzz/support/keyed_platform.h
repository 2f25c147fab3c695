// The fuzz platform with a keyboard: its keys are bytes of the input, turned
// into keys by the key reader as the bytes of a terminal or a pipe are.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/key_reader.h"
#include "support/confined_platform.h"

namespace torvex::fuzzing {

// Bytes given out one by one; a byte given back is the next one again.
class ScriptedKeyBytes : public KeyBytes {
 public:
  explicit ScriptedKeyBytes(std::string_view bytes) : bytes_(bytes) {}
  int next_byte(int) override {
    if (position_ >= bytes_.size()) return kNoMoreBytes;
    return static_cast<unsigned char>(bytes_[position_++]);
  }
  void unread(unsigned char byte) override {
    if (position_ > 0 && static_cast<unsigned char>(bytes_[position_ - 1]) == byte) {
      --position_;
    } else {
      bytes_.insert(position_, 1, static_cast<char>(byte));
    }
  }
  bool empty() const { return position_ >= bytes_.size(); }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

class KeyedPlatform : public ConfinedPlatform {
 public:
  KeyedPlatform(std::filesystem::path root, std::string_view key_bytes, KeyRules rules)
      : ConfinedPlatform(std::move(root)), bytes_(key_bytes), rules_(rules) {}

  // A key waits while bytes are left; then no key can come.
  KeyState key_state() override { return bytes_.empty() ? KeyState::ended : KeyState::waiting; }
  int read_key() override {
    if (on_read_key) on_read_key();
    ++keys_read;
    return read_key_from(bytes_, rules_);
  }

  long keys_read = 0;

 private:
  ScriptedKeyBytes bytes_;
  KeyRules rules_;
};

}  // namespace torvex::fuzzing
