/*
 * Stores bosses as records in the order they were added and sorts a separate array of record
 * indices instead of the records. Appending marks that order unsorted, sorting the whole table
 * marks it sorted, and lookups choose between walking and halving by this flag.
 */
#include "scan/boss_table.h"

#include <algorithm>
#include <new>
#include <tuple>

#include "report/report.h"
#include "report/run_services.h"

namespace torvex {
namespace {

// The address as one number that orders as zone, net, node and point do one
// after the other: a single comparison instead of four.
uint64_t key_of(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
  // Each part has 16 bits of its own, so zone 2 net 1 ranks above zone 1 net 65535. The casts must
  // come before the shifts, which would overflow an int.
  return static_cast<uint64_t>(zone) << 48 | static_cast<uint64_t>(net) << 32 | static_cast<uint64_t>(node) << 16 | point;
}
uint64_t key_of(const BossRecord& r) { return key_of(r.zone, r.net, r.node, r.point); }

}  // namespace

BossTable::BossTable() { reset_order(); }

void BossTable::reset_order() {
  // add_boss never writes the order, so a new record n is reached only because position n already
  // holds n.
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint16_t>(i);
}

bool allocate_boss_table(BossTable& table, uint32_t capacity) {
  try {
    table.records.assign(capacity, BossRecord{});
  } catch (const std::bad_alloc&) {
    table.records.clear();
    return false;
  }
  table.count = 0;
  table.order_sorted = true;
  return true;
}

void release_boss_table(BossTable& table) {
  table.records.clear();
  table.records.shrink_to_fit();
}

void add_boss(RunServices& ctx, BossTable& table, uint16_t zone, uint16_t net, uint16_t node) {
  const size_t capacity = table.records.size();
  // Duplicates are not looked for. The record is stored before the test for a full table: with
  // capacity 1000 the 999th boss still goes in, and then the run ends.
  if (static_cast<size_t>(table.count) < capacity) {
    table.records[static_cast<size_t>(table.count)] = BossRecord{zone, net, node, 0, 0};
    ++table.count;
    table.order_sorted = false;
  }
  // Full once the count reaches capacity - 1 (a table never allocated is full at once).
  if (static_cast<size_t>(table.count) + 1 >= capacity) report_fatal(ctx, {.code = Problem::too_many_bosses});
}

int compare_bosses(const BossTable& table, uint16_t first, uint16_t second) {
  const uint64_t a = key_of(table.records[first]);
  const uint64_t b = key_of(table.records[second]);
  if (a < b) return -1;
  if (b < a) return 1;
  return 0;
}

void sort_boss_order(BossTable& table, int first_position, int n) {
  // Sorting one segment's range leaves the flag alone, since the range may not fit in with the
  // entries before it. The flag is set before the early return so that a table of one record
  // counts as sorted too.
  if (first_position == 0 && n >= table.count) table.order_sorted = true;
  if (n <= 1) return;
  auto begin = table.order.begin() + first_position;
  std::sort(begin, begin + n,
            [&table](uint16_t a, uint16_t b) { return key_of(table.records[a]) < key_of(table.records[b]); });
}

uint8_t find_boss_status(const BossTable& table, uint16_t zone, uint16_t net, uint16_t node) {
  auto begin = table.order.begin();
  auto end = begin + table.count;
  if (!table.order_sorted) {
    for (auto it = begin; it != end; ++it) {
      const BossRecord& r = table.records[*it];
      if (r.zone == zone && r.net == net && r.node == node) return r.status;
    }
    return 0;
  }
  // In a sorted order the first equal record, the one a walk from the start
  // meets first, is found by halving.
  int position = first_not_below(table, 0, zone, net, node);
  if (position < table.count) {
    const BossRecord& r = table.at(position);
    if (r.zone == zone && r.net == net && r.node == node) return r.status;
  }
  return 0;
}

int first_not_below(const BossTable& table, int start, uint16_t zone, uint16_t net, uint16_t node) {
  auto begin = table.order.begin();
  auto key = std::make_tuple(zone, net, node);
  // With nodes 10, 20 and 30 of one net, a search for 20 gives position 1, for 25 position 2 and
  // for 31 position 3, the count. start must not exceed the count.
  auto found = std::lower_bound(begin + start, begin + table.count, key, [&table](uint16_t index, const auto& wanted) {
    const BossRecord& r = table.records[index];
    return std::make_tuple(r.zone, r.net, r.node) < wanted;
  });
  return static_cast<int>(found - begin);
}

uint8_t refresh_boss_status(BossTable& table, uint16_t zone, uint16_t net, uint16_t node) {
  table.cached_zone = zone;
  table.cached_net = net;
  table.cached_node = node;
  // An address that is not in the table is cached as well, with status 0.
  table.cached_status = find_boss_status(table, zone, net, node);
  return table.cached_status;
}

}  // namespace torvex
