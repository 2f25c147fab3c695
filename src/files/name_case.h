// Configured input names (configuration file, header and trailer files, flag
// control file, magic files) are found without regard to letter case when
// they do not exist as written.
#pragma once

#include <string>

#include "platform/platform.h"

namespace torvex {

// The path as written when such a file exists; otherwise the first file of
// its directory whose name equals the written one ignoring letter case;
// otherwise the path as written.
std::string find_name_ignoring_case(Platform& platform, const std::string& path);

}  // namespace torvex
