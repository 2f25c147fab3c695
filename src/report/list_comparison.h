// The comparison of the list being written with the old list, point by
// point: the old list's points are read before pass 2, each point pass 2
// writes is met against them, and the old points never met are the removed
// ones. One small record per old point is all that is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/settings.h"

namespace torvex {

// What became of one point address since the old list.
enum class ChangeKind : uint8_t { added, removed, changed };

struct PointChange {
  PointAddress address;  // the boss with the point's number
  ChangeKind kind = ChangeKind::added;
};

// The points of one segment (or of the bosses no segment holds any more)
// that differ from the old list, with their counts.
struct SegmentChanges {
  int32_t added = 0;
  int32_t removed = 0;
  int32_t changed = 0;
  std::vector<PointChange> points;  // in boss order, then point order
  int32_t total() const { return added + removed + changed; }
};

// The old list, Boss line by Boss line: each boss's points one number each,
// the point's number in the top 16 bits and a hash of its line below them,
// whose lowest bit marks a point met again.
struct OldBoss {
  uint64_t key = 0;    // zone, net and node
  uint32_t first = 0;  // its points are points[first, end), in number order
  uint32_t end = 0;
};

struct ListComparison {
  bool active = false;            // the old list was read: pass 2 meets its points
  std::vector<uint64_t> points;   // eight bytes per point of the old list
  std::vector<OldBoss> bosses;    // in boss order, then list order
  // The boss met last: his Boss lines are bosses[boss_first, boss_end).
  uint64_t boss_key = ~uint64_t{0};
  size_t boss_first = 0;
  size_t boss_end = 0;
  // The old point after the one met last, and the end of its Boss line's points.
  size_t next = 0;
  size_t next_end = 0;
};

// Reading the old list: a Boss line, a point under it, the end of the list.
void add_old_boss(ListComparison& comparison, const PointAddress& boss);
void add_old_point(ListComparison& comparison, uint16_t point, uint64_t line_hash);
void end_old_list(ListComparison& comparison);

// What the old list held for a point written now.
enum class PointMatch : uint8_t {
  same,     // the same line
  changed,  // another line of the same address
  added,    // nothing
};

// Meets a point written now (the boss with the point's number, and the hash
// of its line) against the old list and marks the old point met; a point of
// an address met again takes the next one of that address.
PointMatch meet_point(ListComparison& comparison, const PointAddress& point, uint64_t line_hash);

// The old points that no point of the new list met.
std::vector<PointAddress> unmet_points(const ListComparison& comparison);

// Files one change and counts it.
void add_change(SegmentChanges& changes, const PointAddress& point, ChangeKind kind);

// Puts the changes in boss order, then point order.
void sort_changes(SegmentChanges& changes);

}  // namespace torvex
