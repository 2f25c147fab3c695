/*
 * Keeps a running CRC over a file's bytes, fed by the file's write-outs and by value(); folded_to_
 * marks how far it has got, so no byte counts twice.
 */
#include "list/list_checksum.h"

namespace torvex {

void ListChecksum::start(TextFile& file) {
  crc_ = 0;
  folded_to_ = file.tell();
  file.watch_writes(this);
}

uint16_t ListChecksum::value(TextFile& file) {
  take(file.held_offset(), file.held_bytes());
  return crc_;
}

void ListChecksum::set_back(int64_t offset, uint16_t crc) {
  crc_ = crc;
  folded_to_ = offset;
}

void ListChecksum::stop(TextFile& file) { file.watch_writes(nullptr); }

void ListChecksum::take(int64_t offset, std::string_view bytes) {
  // Bytes folded before (held when the value was asked for) are passed over.
  const int64_t end = offset + static_cast<int64_t>(bytes.size());
  if (end <= folded_to_) return;
  // With folded_to_ 100, 50 bytes from offset 60 lose their first 40 and only the last 10 are
  // folded.
  if (offset < folded_to_) bytes.remove_prefix(static_cast<size_t>(folded_to_ - offset));
  crc_ = crc16_of_bytes(bytes, crc_);
  folded_to_ = end;
}

void write_list_text(std::string_view text, TextFile& file) { file.write(text); }

}  // namespace torvex
