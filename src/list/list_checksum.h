// The list checksum: CRC-16/XMODEM of everything after the header line, as
// the bytes reach the disk (each line feed preceded by a carriage return).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/crc16.h"
#include "platform/text_file.h"

namespace torvex {

// The list checksum of a list file: the CRC of the bytes from where it was
// started to the file's write position. The bytes are folded in long runs,
// not line by line: those the file writes out as it writes them out (the
// checksum watches the file), those it still holds when the value is asked
// for. It must outlive the file, or be stopped first.
class ListChecksum final : public WriteWatcher {
 public:
  ListChecksum() = default;
  ListChecksum(const ListChecksum&) = delete;
  ListChecksum& operator=(const ListChecksum&) = delete;

  // Starts at the file's write position with the CRC 0.
  void start(TextFile& file);
  // The CRC of the bytes from the start to the file's write position.
  uint16_t value(TextFile& file);
  // Takes the checksum back to a value it gave at offset, after the file was
  // sought back there: the bytes after it no longer count.
  void set_back(int64_t offset, uint16_t crc);
  // Stops watching the file; the value stays what it was.
  void stop(TextFile& file);

  void take(int64_t offset, std::string_view bytes) override;

 private:
  uint16_t crc_ = 0;
  int64_t folded_to_ = 0;  // file offset after the last byte folded
};

// Writes text to the list in text mode, a carriage return before every line
// feed; the list checksum takes the bytes it became there.
void write_list_text(std::string_view text, TextFile& file);

}  // namespace torvex
