// The boss table: one record per boss entry met in pass 1, reached through
// the boss order, which sorting rearranges (the records never move).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvex {

struct RunServices;

// Boss status bits, set by the nodelist check.
constexpr uint8_t kInNodelist = 0x80;
constexpr uint8_t kHold = 0x10;
constexpr uint8_t kDown = 0x20;
constexpr uint8_t kNotInNodelist = 0x08;

constexpr size_t kBossOrderSize = 10000;
constexpr uint32_t kMinBossCapacity = 1000;
constexpr uint32_t kMaxBossCapacity = 10000;

struct BossRecord {
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;  // always 0: the record names the boss himself
  uint8_t status = 0;
};

struct BossTable {
  std::vector<BossRecord> records;  // capacity records, zero-filled; records.size() is the capacity
  int16_t count = 0;                // records in use
  std::array<uint16_t, kBossOrderSize> order{};  // record indices, sorted by address after sort_boss_order
  // True while positions 0 .. count - 1 of the order are sorted by address.
  bool order_sorted = true;
  // One-entry cache of boss_status.
  uint16_t cached_zone = 0, cached_net = 0, cached_node = 0;
  uint8_t cached_status = 0;

  BossTable();
  // Sets the boss order to the identity.
  void reset_order();
  // The record at a position of the boss order.
  BossRecord& at(int position) { return records[order[static_cast<size_t>(position)]]; }
  const BossRecord& at(int position) const { return records[order[static_cast<size_t>(position)]]; }
};

// Creates the table with capacity zero-filled records; false when the memory cannot be had.
bool allocate_boss_table(BossTable& table, uint32_t capacity);
// Releases the records.
void release_boss_table(BossTable& table);

// Appends a boss; reports problem 95 fatally when the count reaches capacity - 1.
void add_boss(RunServices& ctx, BossTable& table, uint16_t zone, uint16_t net, uint16_t node);

// -1, 0 or +1 comparing two records (given by index) by zone, net, node, point.
int compare_bosses(const BossTable& table, uint16_t first, uint16_t second);

// Sorts n entries of the boss order from first_position on by address.
void sort_boss_order(BossTable& table, int first_position, int n);

// Status of the first record in boss order with this zone, net and node; 0 when none.
// A sorted order is searched by halving, an unsorted one walked from its start.
uint8_t find_boss_status(const BossTable& table, uint16_t zone, uint16_t net, uint16_t node);

// In a sorted boss order: the first position from start on whose record's
// address is not below zone:net/node, or table.count. This is the position a
// forward walk from start meets first, found by halving.
int first_not_below(const BossTable& table, int start, uint16_t zone, uint16_t net, uint16_t node);

// Puts find_boss_status of the address into the one-entry cache and returns it.
uint8_t refresh_boss_status(BossTable& table, uint16_t zone, uint16_t net, uint16_t node);

// find_boss_status behind a one-entry cache (inline: asked for every point line).
inline uint8_t boss_status(BossTable& table, uint16_t zone, uint16_t net, uint16_t node) {
  if (zone == table.cached_zone && net == table.cached_net && node == table.cached_node) {
    return table.cached_status;
  }
  return refresh_boss_status(table, zone, net, node);
}

}  // namespace torvex
