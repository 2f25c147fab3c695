// A file in memory whose reads give at most a few bytes each, as a pipe or a
// slow device may: readers must not depend on how much one read returns.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace torvex::testing {

class TrickleFile : public RawFile {
 public:
  TrickleFile(std::string bytes, size_t per_read) : bytes_(std::move(bytes)), per_read_(per_read) {}
  long read(char* buffer, size_t size) override {
    const size_t count = std::min({size, per_read_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return static_cast<long>(count);
  }
  bool write(const char*, size_t) override { return false; }
  bool seek(int64_t offset) override {
    if (offset < 0 || static_cast<size_t>(offset) > bytes_.size()) return false;
    position_ = static_cast<size_t>(offset);
    return true;
  }
  int64_t tell() override { return static_cast<int64_t>(position_); }
  bool truncate(int64_t) override { return false; }
  bool sync() override { return false; }
  bool close() override { return true; }

 private:
  std::string bytes_;
  size_t per_read_;
  size_t position_ = 0;
};

}  // namespace torvex::testing
