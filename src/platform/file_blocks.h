// Reading a file's bytes exactly as stored, one block at a time, for the
// checks and copies that look at a whole file without holding it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace torvex {

// Hands the file's bytes to take one block at a time until the file ends or
// take answers false. False when the file cannot be opened or read.
bool read_file_blocks(Platform& platform, const std::string& path, size_t block_size,
                      const std::function<bool(std::string_view)>& take);

}  // namespace torvex
