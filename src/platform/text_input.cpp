/*
 * Opens a text file and leaves skipping the byte order mark to its reads.
 */
#include "platform/text_input.h"

namespace torvex {

std::unique_ptr<TextFile> open_text_input(Platform& platform, const std::string& path) {
  std::unique_ptr<TextFile> file = TextFile::open(platform, path, OpenMode::read);
  if (file) file->pass_over_leading(kByteOrderMark);
  return file;
}

}  // namespace torvex
