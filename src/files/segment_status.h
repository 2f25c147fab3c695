// Each segment file as pass 1 found it (identity, size, modification time to
// the nanosecond), so that pass 2 merges the bytes pass 1 scanned: a segment
// cut, rewritten, replaced or deleted between the passes ends the run with
// problem 66 instead of losing its points from the list without a word.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace torvex {

struct RunServices;

struct SegmentStatuses {
  std::vector<std::optional<FileStatus>> noted;  // by segment list position
};

// Pass 1 notes the status of the segment at this list position before it reads it.
void note_segment_status(RunServices& ctx, SegmentStatuses& statuses, size_t index, const std::string& path);

// Ends the run with problem 66 when the segment differs from what pass 1
// noted. A segment pass 1 did not note is not checked.
void check_segment_unchanged(RunServices& ctx, const SegmentStatuses& statuses, size_t index, const std::string& path);

// The same for every segment of the list, before pass 2 writes anything:
// an operator's edits in query mode are not thrown away at a later segment.
void check_segments_unchanged(RunServices& ctx, const SegmentStatuses& statuses, const std::vector<std::string>& paths);

}  // namespace torvex
