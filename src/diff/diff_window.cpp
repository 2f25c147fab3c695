/*
 * Sizes the lookahead window and finds where two differing lists meet again. For each block,
 * begin_block indexes the first pair, check_anchor adds one pair per call and looks up its lines
 * in the other list's index, and end_block empties both indexes. Slots must be indexed in rising
 * order, as a repeated text keeps just its latest slot.
 */
#include "diff/diff_window.h"

#include <algorithm>
#include <functional>

namespace torvex {
namespace {
constexpr size_t kFirstTableSize = 64;  // a power of two
}

uint32_t difference_window_size(uint64_t free_memory) {
  uint32_t free32 = free_memory > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(free_memory);
  // Without this test the subtraction would wrap to a huge window; 15360 bytes free give 10360 /
  // 518 = 20 slots.
  if (free32 < kWindowMemoryKeptFree) return 0;
  return (free32 - kWindowMemoryKeptFree) / kWindowBytesPerLine;
}

bool is_bare_comment(std::string_view text) { return text == ";\n" || text == ";S\n"; }

WindowSlot& WindowSide::slot(uint32_t k) {
  while (slots_.size() <= k) slots_.emplace_back();
  return slots_[k];
}

void WindowSide::place(uint32_t k) {
  size_t mask = table_.size() - 1;
  size_t at = static_cast<size_t>(hashes_[k]) & mask;
  // The probe ends because index_slot keeps the table at most half full, so an empty entry turns
  // up.
  for (;; at = (at + 1) & mask) {
    uint32_t entry = table_[at];
    if (entry == 0) {
      table_[at] = k + 1;
      occupied_.push_back(at);
      return;
    }
    uint32_t other = entry - 1;
    if (hashes_[other] == hashes_[k] && slots_[other].text == slots_[k].text) {
      table_[at] = k + 1;  // the higher slot replaces the lower one
      return;
    }
  }
}

void WindowSide::grow_table() {
  size_t new_size = table_.empty() ? kFirstTableSize : table_.size() * 2;
  std::vector<uint32_t> entries;
  entries.reserve(occupied_.size());
  // Saved before assign wipes the table; place then works from the stored hashes.
  for (size_t at : occupied_) entries.push_back(table_[at]);
  table_.assign(new_size, 0);
  occupied_.clear();
  // The table holds each text once, so the entries go back without clashes.
  for (uint32_t entry : entries) place(entry - 1);
}

void WindowSide::index_slot(uint32_t k) {
  if (hashes_.size() <= k) hashes_.resize(static_cast<size_t>(k) + 1);
  hashes_[k] = std::hash<std::string_view>{}(slots_[k].text);
  // Counts the coming entry too: with 32 entries in use, a table of 64 doubles first.
  if ((occupied_.size() + 1) * 2 > table_.size()) grow_table();
  place(k);
  indexed_ = k + 1;
}

int64_t WindowSide::last_slot_with(std::string_view text, uint64_t hash) const {
  // With no table yet, the mask would wrap and the probe would read out of bounds.
  if (table_.empty()) return -1;
  size_t mask = table_.size() - 1;
  for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
    uint32_t entry = table_[at];
    if (entry == 0) return -1;
    uint32_t k = entry - 1;
    if (hashes_[k] == hash && slots_[k].text == text) return k;
  }
}

void WindowSide::clear_index() {
  for (size_t at : occupied_) table_[at] = 0;
  occupied_.clear();
  indexed_ = 0;
}

void DiffWindow::begin_block() {
  old_.index_slot(0);
  new_.index_slot(0);
}

AnchorCheck DiffWindow::check_anchor(uint32_t n) {
  old_.index_slot(n);
  new_.index_slot(n);
  const std::string& old_text = old_.slot(n).text;
  const std::string& new_text = new_.slot(n).text;
  int64_t old_found = is_bare_comment(old_text) ? -1 : new_.last_slot_with(old_text, old_.slot_hash(n));
  int64_t new_found = is_bare_comment(new_text) ? -1 : old_.last_slot_with(new_text, new_.slot_hash(n));
  // With old_found 3 and new_found 4 the anchor is 4, so old_differs is true and new_differs
  // false; -1 never equals an anchor.
  int64_t anchor = std::max(old_found, new_found);
  if (anchor < 0) return {};
  return {.old_differs = old_found != anchor, .new_differs = new_found != anchor};
}

void DiffWindow::end_block() {
  old_.clear_index();
  new_.clear_index();
}

}  // namespace torvex
