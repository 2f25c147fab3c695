// Pass 1: the format of a segment is recognised and its bosses are entered
// into the boss table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/text_file.h"

namespace torvex {

struct RunContext;

// Segment format codes.
constexpr int16_t kFormatUnknown = 0;
constexpr int16_t kFormatBoss = 1;
constexpr int16_t kFormatPoint = 2;
constexpr int16_t kFormatFidoUser = 3;
constexpr int16_t kFormatReversedFidoUser = 4;

// Scans an open segment (the message buffer holds the "Pass1, scanning
// segment: " text), closes it and returns its format code.
int16_t scan_segment(RunContext& ctx, std::unique_ptr<TextFile> file, const std::string& segment_name);

}  // namespace torvex
