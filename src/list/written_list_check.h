// The read-back check of the list just written: its bytes on disk must end
// in the end-of-file mark, carry in the header line the checksum of the
// bytes after it, and hold as many point lines as were counted as written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace torvex {

struct ListState;
struct RunServices;

// The check of a list's bytes as they come from the disk, block by block, so
// that a list of any size is checked in the memory of one block.
class ListBytesCheck {
 public:
  ListBytesCheck();
  // The next bytes of the list.
  void add(std::string_view bytes);
  // What does not match in all the bytes added, or nullopt when all does;
  // the point lines are counted only when points_written is given.
  std::optional<std::string> finish(std::optional<int32_t> points_written) const;

 private:
  static constexpr size_t kHeaderTail = 6;  // five checksum digits and the carriage return
  static constexpr size_t kLinePrefix = 6;  // enough of a line to see "," or "Point,"
  // Takes bytes that are known not to be the file's last.
  void take(std::string_view bytes);
  void take_body(std::string_view bytes);

  bool has_last_ = false;
  char last_ = 0;  // the latest byte, held back until it is known not to be the end-of-file mark
  bool in_header_ = true;
  size_t header_length_ = 0;
  std::string header_tail_;  // the header line's last bytes
  uint16_t crc_ = 0;
  std::string line_prefix_;  // the start of the current body line
  long point_lines_ = 0;
};

// What does not match in the bytes of a list, or nullopt when all does.
std::optional<std::string> find_list_fault(std::string_view bytes, int32_t points_written);

// What does not match in a list file on disk (or that it cannot be read),
// or nullopt when all does; the point lines are counted only when
// points_written is given.
std::optional<std::string> find_file_fault(Platform& platform, const std::string& path,
                                           std::optional<int32_t> points_written);

// Reads the closed new list back under its temporary name and checks it
// (unless switched off). A list that fails is renamed to ".BAD", replacing
// an older one, and the run ends with problem 60; the list's name keeps
// what it had.
void check_written_list(RunServices& ctx, ListState& list);

}  // namespace torvex
