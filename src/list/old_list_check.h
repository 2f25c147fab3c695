// The check of the old list a difference file is made from: its header line
// must end in the checksum of the bytes after it. Lists from other tools
// may lack the end-of-file mark, so it is not asked for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace torvex {

// The checksum of a list as its bytes come from the disk, block by block:
// the header line's end, and the CRC-16 of the bytes after that line up to
// an end-of-file mark or the end of the file, a line feed without a
// carriage return before it counted as CR LF.
class ListHeaderChecksum {
 public:
  // Takes the next bytes; false once the end-of-file mark was met (the
  // bytes after it do not count).
  bool add(std::string_view bytes);
  // True when the header line ends in ": " and the five digits of the CRC.
  bool matches() const;

 private:
  // Enough of the header line's end for ": ", five digits and a carriage return.
  static constexpr size_t kTail = 8;
  bool in_header_ = true;
  bool ended_ = false;
  std::string tail_;
  uint16_t crc_ = 0;
  char previous_ = '\n';
};

// The same for a file; false also when it cannot be read.
bool list_header_checksum_matches(Platform& platform, const std::string& path);

}  // namespace torvex
