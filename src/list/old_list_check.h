// The check of the old list a difference file is made from: its header line
// must end in the checksum of the bytes after it. Lists from other tools
// may lack the end-of-file mark, so it is not asked for.
#pragma once

#include <string>

#include "platform/platform.h"

namespace torvex {

// True when the file's header line ends in five digits that are the CRC-16
// of the bytes after that line, up to an end-of-file mark or the end of the
// file; a line feed without a carriage return before it counts as CR LF.
bool list_header_checksum_matches(Platform& platform, const std::string& path);

}  // namespace torvex
