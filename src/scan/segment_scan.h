// Pass 1: the format of a segment is recognised and its bosses are entered
// into the boss table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/text_file.h"
#include "scan/boss_table.h"
#include "scan/segment_format.h"

namespace torvex {

struct RunServices;

// Scans an open segment (the message buffer holds the "Pass1, scanning
// segment: " text), closes it and returns its format code; *points (when
// given) takes the points the scan counted.
int16_t scan_segment(RunServices& ctx, BossTable& bosses, std::unique_ptr<TextFile> file, const std::string& segment_name,
                     int32_t* points = nullptr);

// The scanners, each reading the file from its current position to its end
// and closing it. They log the format line and the counts, and return the
// points counted (skipped point lines included).
int32_t scan_boss_format(RunServices& ctx, BossTable& bosses, TextFile& file, const std::string& segment_name);
int32_t scan_point_format(RunServices& ctx, BossTable& bosses, TextFile& file, const std::string& segment_name);
int32_t scan_fidouser_list(RunServices& ctx, BossTable& bosses, TextFile& file, const std::string& segment_name, int16_t format);

}  // namespace torvex
