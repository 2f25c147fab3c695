/*
 * Matches new points against old ones through flat sorted arrays. add_old_boss and add_old_point
 * append in reading order, end_old_list then sorts, and only after that may meet_point search by
 * bisection. meet_point first tries the old point right after the one met last, then searches the
 * Boss lines of that address, and marks what it takes inside the point's own entry. unmet_points
 * afterwards collects the entries left unmarked, while add_change and sort_changes work on a
 * separate SegmentChanges.
 */
#include "report/list_comparison.h"

#include <algorithm>

namespace torvex {
namespace {

constexpr uint64_t kMetMark = 1;
constexpr int kNumberShift = 48;
// Covers bits 1 to 47: a new entry starts with the mark clear, and an entry already marked can
// never equal a wanted one.
constexpr uint64_t kHashBits = (uint64_t{1} << kNumberShift) - 1 - kMetMark;

// Zone 2, net 240, node 5 give 0x200F00005, so comparing keys as numbers orders by zone, net,
// node.
uint64_t boss_key(const PointAddress& a) {
  return (uint64_t{a.zone} << 32) | (uint64_t{a.net} << 16) | a.node;
}

uint64_t point_entry(uint16_t point, uint64_t line_hash) {
  return (uint64_t{point} << kNumberShift) | (line_hash & kHashBits);
}

uint64_t address_key(const PointAddress& a) { return (boss_key(a) << 16) | a.point; }

void select_boss(ListComparison& c, uint64_t key) {
  auto first = std::lower_bound(c.bosses.begin(), c.bosses.end(), key,
                                [](const OldBoss& boss, uint64_t k) { return boss.key < k; });
  auto end = first;
  while (end != c.bosses.end() && end->key == key) ++end;
  c.boss_key = key;
  c.boss_first = static_cast<size_t>(first - c.bosses.begin());
  c.boss_end = static_cast<size_t>(end - c.bosses.begin());
  // Stays an empty range for a boss the old list lacks; with boss_first equal to boss_end,
  // meet_point then answers added.
  c.next = c.next_end = 0;
  if (first != end) {
    c.next = first->first;
    c.next_end = first->end;
  }
}

PointMatch take(ListComparison& c, size_t index, size_t block_end, PointMatch match) {
  c.points[index] |= kMetMark;
  c.next = index + 1;
  c.next_end = block_end;
  return match;
}

}  // namespace

void add_old_boss(ListComparison& c, const PointAddress& boss) {
  const uint32_t at = static_cast<uint32_t>(c.points.size());
  c.bosses.push_back({boss_key(boss), at, at});
}

void add_old_point(ListComparison& c, uint16_t point, uint64_t line_hash) {
  // A point ahead of the first Boss line has no owner and is dropped.
  if (c.bosses.empty()) return;
  c.points.push_back(point_entry(point, line_hash));
  c.bosses.back().end = static_cast<uint32_t>(c.points.size());
}

void end_old_list(ListComparison& c) {
  // A boss's points mostly are in number order already; sorting each Boss
  // line's few points keeps the whole linear in practice.
  for (const OldBoss& boss : c.bosses) {
    auto first = c.points.begin() + boss.first;
    auto end = c.points.begin() + boss.end;
    if (!std::is_sorted(first, end)) std::sort(first, end);
  }
  auto less = [](const OldBoss& a, const OldBoss& b) { return a.key != b.key ? a.key < b.key : a.first < b.first; };
  if (!std::is_sorted(c.bosses.begin(), c.bosses.end(), less)) std::sort(c.bosses.begin(), c.bosses.end(), less);
  // Real keys use 48 bits, so this value matches none and the next meet_point must call
  // select_boss, whose indices count in the sorted order.
  c.boss_key = ~uint64_t{0};
  c.active = true;
}

PointMatch meet_point(ListComparison& c, const PointAddress& point, uint64_t line_hash) {
  const uint64_t key = boss_key(point);
  if (key != c.boss_key) select_boss(c, key);
  const uint64_t wanted = point_entry(point.point, line_hash);
  // Two lists in the same order meet their points one after the other.
  if (c.next < c.next_end && c.points[c.next] == wanted) return take(c, c.next, c.next_end, PointMatch::same);

  size_t other = c.points.size();
  size_t other_end = 0;
  const uint64_t number = uint64_t{point.point} << kNumberShift;
  for (size_t b = c.boss_first; b < c.boss_end; ++b) {
    const OldBoss& boss = c.bosses[b];
    auto end = c.points.begin() + boss.end;
    // Marking changes bit 0 only, which moves no entry across this bound, so the bisection stays
    // valid while points are being met.
    auto it = std::lower_bound(c.points.begin() + boss.first, end, number);
    for (; it != end && (*it >> kNumberShift) == point.point; ++it) {
      if (*it & kMetMark) continue;
      size_t index = static_cast<size_t>(it - c.points.begin());
      if (*it == wanted) return take(c, index, boss.end, PointMatch::same);
      // The first unmet entry of this number is only the fallback; the search goes on because a
      // later one may hold the same line. With old lines A and B, a new B takes B as same, and a
      // new C then takes A as changed.
      if (other == c.points.size()) {
        other = index;
        other_end = boss.end;
      }
    }
  }
  return other < c.points.size() ? take(c, other, other_end, PointMatch::changed) : PointMatch::added;
}

std::vector<PointAddress> unmet_points(const ListComparison& c) {
  std::vector<PointAddress> unmet;
  for (const OldBoss& boss : c.bosses) {
    for (uint32_t i = boss.first; i < boss.end; ++i) {
      if (c.points[i] & kMetMark) continue;
      unmet.push_back({static_cast<uint16_t>(boss.key >> 32), static_cast<uint16_t>(boss.key >> 16),
                       static_cast<uint16_t>(boss.key), static_cast<uint16_t>(c.points[i] >> kNumberShift)});
    }
  }
  return unmet;
}

void add_change(SegmentChanges& changes, const PointAddress& point, ChangeKind kind) {
  changes.points.push_back({point, kind});
  switch (kind) {
    case ChangeKind::added:
      ++changes.added;
      break;
    case ChangeKind::removed:
      ++changes.removed;
      break;
    case ChangeKind::changed:
      ++changes.changed;
      break;
  }
}

void sort_changes(SegmentChanges& changes) {
  std::sort(changes.points.begin(), changes.points.end(), [](const PointChange& a, const PointChange& b) {
    uint64_t ka = address_key(a.address);
    uint64_t kb = address_key(b.address);
    return ka != kb ? ka < kb : a.kind < b.kind;
  });
}

}  // namespace torvex
