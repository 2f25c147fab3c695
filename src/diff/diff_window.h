// The lookahead window of the difference file: for each list a row of slots,
// each holding one line and the position where it begins, and an index of
// the slot texts that finds an anchor in one lookup instead of a scan.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace torvex {

constexpr uint32_t kWindowMemoryKeptFree = 5000;
constexpr uint32_t kWindowBytesPerLine = 518;
constexpr uint32_t kMinWindowSlots = 20;

// Slots per list for a free-memory figure: (free - 5000) / 518 in unsigned
// 32-bit arithmetic, the figure cut to 32 bits and less than 5000 bytes
// counting as none.
uint32_t difference_window_size(uint64_t free_memory);

// A bare comment line (";" or ";S") is never taken as an anchor.
bool is_bare_comment(std::string_view text);

struct WindowSlot {
  std::string text;      // the line as read, line feed included; "\n" once the list has ended
  int64_t position = 0;  // byte offset where the line begins
};

// The slots of one list, with an index from text to the highest indexed slot
// holding it. Slots are made when first needed and keep their buffers, so a
// later block reuses them.
class WindowSide {
 public:
  WindowSlot& slot(uint32_t k);
  const WindowSlot& slot(uint32_t k) const { return slots_[k]; }
  // Enters slot k into the index; the slots below k must be indexed already.
  void index_slot(uint32_t k);
  // Hash of an indexed slot's text.
  uint64_t slot_hash(uint32_t k) const { return hashes_[k]; }
  // The highest indexed slot whose text is text, or -1.
  int64_t last_slot_with(std::string_view text, uint64_t hash) const;
  // Empties the index (before any indexed slot text is overwritten).
  void clear_index();
  uint32_t indexed() const { return indexed_; }

 private:
  void grow_table();
  void place(uint32_t k);

  std::deque<WindowSlot> slots_;  // a deque: growing it never moves a slot
  std::vector<uint64_t> hashes_;  // per slot, set when indexed
  std::vector<uint32_t> table_;   // open addressing: 0 empty, else slot + 1
  std::vector<size_t> occupied_;  // table entries in use, to empty them quickly
  uint32_t indexed_ = 0;
};

// What the anchor search found for slot n of a lookahead. old_differs: old
// slot n equals no new slot at the anchor (or is a bare comment);
// new_differs: new slot n equals no old slot at the anchor (or is bare).
// Both true: no anchor.
struct AnchorCheck {
  bool old_differs = true;
  bool new_differs = true;
  bool found() const { return !old_differs || !new_differs; }
};

class DiffWindow {
 public:
  explicit DiffWindow(uint32_t size) : size_(size) {}
  uint32_t size() const { return size_; }
  WindowSlot& old_slot(uint32_t k) { return old_.slot(k); }
  WindowSlot& new_slot(uint32_t k) { return new_.slot(k); }

  // Starts a changed block whose first pair is in slot 0.
  void begin_block();
  // Indexes slot n of both lists and looks, from s = n down to 0, for the
  // first s where old slot n equals new slot s or old slot s equals new
  // slot n; the answer tells which of the two held there.
  AnchorCheck check_anchor(uint32_t n);
  // Ends the block; its slots may be overwritten afterwards.
  void end_block();

 private:
  uint32_t size_;
  WindowSide old_;
  WindowSide new_;
};

}  // namespace torvex
