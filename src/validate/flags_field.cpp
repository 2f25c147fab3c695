#include "validate/flags_field.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "report/run_services.h"
#include "validate/flag_rules.h"
#include "validate/internet_flags.h"

namespace torvex {
namespace {

constexpr size_t kNoMarker = kFlagSlots;

// Fills the slots from the field and returns the slot of the last user flag
// marker (kNoMarker without one). A flag beginning with 'U' gives the marker
// "U" in its own slot and the rest of it in the next; a 'U' that ends the
// field is dropped.
size_t split_flags(std::string_view field, FlagSlots& slots) {
  for (FlagSlot& slot : slots) {
    slot.text.clear();
    slot.position = 0;
    slot.removed = false;
  }
  size_t marker = kNoMarker;
  size_t pos = 0;
  for (size_t i = 0; i < slots.size() && pos < field.size(); ++i) {
    FlagSlot& slot = slots[i];
    slot.position = pos;
    if (field[pos] == 'U') {
      marker = i;
      if (pos + 1 == field.size()) break;
      if (field[pos + 1] != ',') {
        slot.text.assign(1, 'U');
        ++pos;
        continue;
      }
    }
    size_t comma = field.find(',', pos);
    size_t end = comma == std::string_view::npos ? field.size() : comma;
    slot.text.assign(field.substr(pos, std::min(end - pos, kFlagWidth)));
    pos = comma == std::string_view::npos ? field.size() : comma + 1;
  }
  return marker;
}

// Upper-cases the first character, and the name up to the first ':' unless
// the flag begins with 'T' (those flags spell their rest in mixed case).
void normalise_case(std::string& flag) {
  flag[0] = upper_ascii(flag[0]);
  if (flag[0] == 'T') return;
  for (char& c : flag) {
    if (c == ':') break;
    c = upper_ascii(c);
  }
}

void convert_flags(RunServices& ctx, const FlagFieldPlace& place, FlagWorkspace& work) {
  for (size_t i = 0, end = first_empty_slot(work.slots); i < end; ++i) {
    FlagSlot& slot = work.slots[i];
    if (!slot.live()) continue;
    std::optional<std::string_view> replacement = find_conversion(ctx.settings, slot.text);
    if (!replacement) continue;
    report_flag_problem(ctx, place, Problem::erroneous_flag, slot.position, *replacement, slot.text);
    work.converted.assign(*replacement);
    if (size_t colon = slot.text.find(':'); colon != std::string::npos) work.converted.append(slot.text, colon);
    if (work.converted.size() > kFlagWidth) work.converted.resize(kFlagWidth);
    slot.text.swap(work.converted);
  }
}

void remove_duplicates(RunServices& ctx, const FlagFieldPlace& place, FlagSlots& slots) {
  size_t end = first_empty_slot(slots);
  for (size_t i = 0; i < end; ++i) {
    if (!slots[i].live()) continue;
    for (size_t j = i + 1; j < end; ++j) {
      FlagSlot& later = slots[j];
      if (!later.live() || later.text != slots[i].text) continue;
      report_flag_problem(ctx, place, Problem::duplicate_flag, later.position, later.text);
      later.removed = true;
    }
  }
}

void remove_redundant(RunServices& ctx, const FlagFieldPlace& place, FlagSlots& slots) {
  size_t end = first_empty_slot(slots);
  for (size_t d = 0; d < end; ++d) {
    const FlagSlot& dominant = slots[d];
    if (!dominant.live()) continue;
    for (size_t c = 0; c < end; ++c) {
      FlagSlot& candidate = slots[c];
      if (c == d || !candidate.live() || !is_redundant(ctx.settings, dominant, candidate)) continue;
      report_flag_problem(ctx, place, Problem::redundant_flag, dominant.position, dominant.text, candidate.text);
      candidate.removed = true;
    }
  }
}

// Removes the flags the lists do not allow and moves user flags that are
// regular flags; returns how many were moved.
size_t check_legality(RunServices& ctx, const FlagFieldPlace& place, FlagWorkspace& work, size_t marker) {
  size_t moved = 0;
  for (size_t i = 0, end = first_empty_slot(work.slots); i < end; ++i) {
    FlagSlot& slot = work.slots[i];
    if (i == marker || !slot.live()) continue;
    bool in_user_part = marker != kNoMarker && i > marker;
    if (flag_is_legal(ctx.settings, slot.text, in_user_part)) continue;
    if (in_user_part && moved < kMaxMovedFlags && flag_is_legal(ctx.settings, slot.text, false)) {
      report_flag_problem(ctx, place, Problem::flag_moved, slot.position, slot.text);
      work.moved[moved++].assign(slot.text);
    } else {
      report_flag_problem(ctx, place, in_user_part ? Problem::illegal_user_flag : Problem::illegal_flag, slot.position, slot.text);
    }
    slot.removed = true;
  }
  return moved;
}

// The moved flags, then every live slot (also those after an empty slot),
// comma-separated; a user flag marker left alone at the end goes.
void rebuild(const FlagWorkspace& work, size_t moved, std::string& flags) {
  auto append = [&flags](const std::string& flag) {
    if (!flags.empty()) flags += ',';
    flags += flag;
  };
  for (size_t i = 0; i < moved; ++i) append(work.moved[i]);
  for (const FlagSlot& slot : work.slots) {
    if (slot.live()) append(slot.text);
  }
  if (flags.size() >= 2 && flags.ends_with(",U")) flags.resize(flags.size() - 2);
}

}  // namespace

void check_flags_field(RunServices& ctx, FlagWorkspace& work, const std::string& line, std::string& flags, long line_number,
                       size_t field_start, const std::string& system_name) {
  const Settings& settings = ctx.settings;
  const FlagFieldPlace place{line, line_number, field_start};

  work.field.assign(flags);
  size_t marker = split_flags(work.field, work.slots);
  for (size_t i = 0, end = first_empty_slot(work.slots); i < end; ++i) normalise_case(work.slots[i].text);
  flags.clear();

  if (!settings.convert_rules.empty()) convert_flags(ctx, place, work);
  check_internet_flags(ctx, line, work.slots, line_number, field_start, system_name);
  remove_duplicates(ctx, place, work.slots);
  if (!settings.redundant_rules.empty()) remove_redundant(ctx, place, work.slots);
  size_t moved = settings.flags_list.empty() ? 0 : check_legality(ctx, place, work, marker);
  rebuild(work, moved, flags);
}

}  // namespace torvex
