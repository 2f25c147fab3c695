// Recognising the format of a segment from its first lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text_file.h"

namespace torvex {

// Segment format codes.
constexpr int16_t kFormatUnknown = 0;
constexpr int16_t kFormatBoss = 1;
constexpr int16_t kFormatPoint = 2;
constexpr int16_t kFormatFidoUser = 3;
constexpr int16_t kFormatReversedFidoUser = 4;

// At most this many lines (comments and empty lines not counted) are examined.
constexpr int kLinesExamined = 10;
// Pass 1 reads lines with this buffer size.
constexpr size_t kScanLineSize = 255;

// The four tests, each on one line.
// "BOSS," in any case followed by a digit.
bool fits_boss_format(std::string_view line);
// "HOST,", "ZONE," or "REGION," in any case followed by a digit.
bool fits_point_format(std::string_view line);
// Name first: letters, digits and blanks; a comma; a blank or a letter; letters
// and digits; one or more blanks; a digit ("Doe, John      2:512/100.1").
bool fits_fidouser_list(std::string_view line);
// Address first: printable characters, blanks, a letter ("2:512/100.1   John
// Doe"), but not a line whose leading digits are followed by a comma.
bool fits_reversed_fidouser_list(std::string_view line);

// Reads lines from the file's current position and returns the code of the
// first examined line that fits a test, or kFormatUnknown. Leaves the file
// wherever reading stopped.
int16_t detect_segment_format(TextFile& file);

}  // namespace torvex
