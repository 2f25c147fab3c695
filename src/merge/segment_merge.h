// Pass 2: every segment is read again and its Boss lines and point lines are
// merged into the open list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/settings.h"
#include "files/segment_status.h"
#include "list/list_writer.h"
#include "scan/boss_table.h"
#include "validate/point_line.h"

namespace torvex {

struct RunServices;

// Pass 2 reads segments with this buffer size.
constexpr size_t kMergeLineSize = 253;

// Where the Boss line written last begins (its ";" line), so that a boss who
// gets no point can be taken out of the list again.
struct BossUndoMark {
  int64_t position = 0;   // list offset of the ";" line
  uint16_t checksum = 0;  // list checksum before it
  uint16_t zone = 0, net = 0, node = 0;
};

// State of pass 2 that carries over from one segment to the next.
struct MergeState {
  bool boss_has_points = true;  // clear while the Boss line written last has no point line yet
  bool boss_skip = false;       // set by a faulty Boss line: the lines after it are dropped
  BossUndoMark undo_mark;
  bool list_set_back = false;   // the list was set back, so it may hold bytes past its new end
  // Format code of each segment list entry, stored by pass 1 for pass 2.
  std::array<int16_t, kMaxSegments> segment_formats{};
  // Each segment file as pass 1 found it, checked again by pass 2.
  SegmentStatuses segment_statuses;
};

// The state pass 2 works on besides the run's services.
struct PassTwo {
  MergeState& merge;
  ListState& list;
  BossTable& bosses;
  ValidateState& validate;
};

// Merges every segment of the segment list into the list that the head has
// opened (pass.list.file), then cuts off what a setback left behind the end.
void merge_segments(RunServices& ctx, PassTwo& pass);

}  // namespace torvex
