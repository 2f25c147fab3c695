// Text reports: one file per segment named for it, CR LF line ends, bytes
// as they came from the segment (no code page conversion) but control
// characters, which show as "?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace torvex {

// The report's file name for a segment: its base name with ".RPT"; a base
// name met before in this run gets ".RP1" to ".RP9", then ".R10" to ".R99"
// (letter case ignored). used holds the base names met so far and gets this
// one. Empty when all hundred names of the base are taken.
std::string report_file_name(std::string_view segment_path, std::vector<std::string>& used);

// Writes the lines into a new or replaced file; false when that failed.
bool write_text_report(Platform& platform, const std::string& path, const std::vector<std::string>& lines);

}  // namespace torvex
