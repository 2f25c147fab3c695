// Opening the text files that people write with their editors: segments,
// the nodelist, header and trailer files, the configuration file and the
// flag control file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace torvex {

// The UTF-8 byte order mark that many editors put in front of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Opens a file for reading in text mode; a byte order mark at its very start
// is not part of the first line (also when the file is read again from its
// start). Nowhere else is it special, and nothing after it is converted.
// nullptr when the file cannot be opened.
std::unique_ptr<TextFile> open_text_input(Platform& platform, const std::string& path);

}  // namespace torvex
