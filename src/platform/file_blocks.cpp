/*
 * Streams a file to a callback through one reused buffer, so memory use stays at block_size.
 */
#include "platform/file_blocks.h"

#include <memory>

namespace torvex {

bool read_file_blocks(Platform& platform, const std::string& path, size_t block_size,
                      const std::function<bool(std::string_view)>& take) {
  std::unique_ptr<RawFile> file = platform.open_file(path, OpenMode::read);
  if (!file) return false;
  std::unique_ptr<char[]> block(new char[block_size]);
  for (;;) {
    long n = file->read(block.get(), block_size);
    if (n < 0) return false;
    // The view holds only during the call; the next read overwrites the block.
    if (n == 0 || !take(std::string_view(block.get(), static_cast<size_t>(n)))) break;
  }
  return file->close();
}

}  // namespace torvex
