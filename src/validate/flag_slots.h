// The flags of one flags field, one per slot, with the position each began
// at (for the caret), and the report every flag check gives.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/byte_search.h"
#include "report/problems.h"

namespace torvex {

struct RunServices;

constexpr size_t kFlagSlots = 20;       // flags beyond the twentieth are dropped
constexpr size_t kFlagWidth = 64;       // the most characters one flag keeps
constexpr size_t kMaxMovedFlags = 10;   // user flags moved to the regular part at most

// One flag. An empty text is an empty slot, which ends every check; a removed
// slot is passed over by every check and not written back. The text is a view
// into the flags field, or into the slot's own copy once a check changed it.
struct FlagSlot {
  std::string_view text;
  size_t position = 0;  // zero-based start of the flag in the flags field
  bool removed = false;

  bool live() const { return !removed && !text.empty(); }
  bool empty() const { return !removed && text.empty(); }
};

using FlagSlots = std::array<FlagSlot, kFlagSlots>;

// The part of a flag before its first ':' (the whole flag without one).
inline std::string_view flag_name(std::string_view flag) { return flag.substr(0, find_byte(flag, ':')); }
// The part after the first ':', or nothing when the flag has no ':'.
inline std::optional<std::string_view> flag_address(std::string_view flag) {
  const size_t colon = find_byte(flag, ':');
  if (colon == std::string_view::npos) return std::nullopt;
  return flag.substr(colon + 1);
}

// Where a flags field stands, for the reports about its flags.
struct FlagFieldPlace {
  const std::string& line;
  long line_number;
  size_t field_start;  // zero-based start of the flags field in the line
};

// Reports a flag problem: the detail text, the line echoed, the caret under
// the flag at position in the flags field, no editing. name only for the
// codes whose message names a flag.
void report_flag_problem(RunServices& ctx, const FlagFieldPlace& place, Problem code, size_t position,
                         std::string_view detail, std::optional<std::string_view> name = std::nullopt);

}  // namespace torvex
