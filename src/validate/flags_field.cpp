#include "validate/flags_field.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "report/run_services.h"
#include "validate/flag_rules.h"
#include "validate/internet_flags.h"
#include "platform/byte_search.h"

namespace torvex {
namespace {

constexpr size_t kNoMarker = kFlagSlots;

// What the split of a flags field found.
struct SplitFlags {
  size_t count = 0;          // the slots filled; those after them are not looked at
  size_t end = 0;            // the first empty slot (or count): the checks stop there
  size_t marker = kNoMarker;  // the slot of the last user flag marker
  bool canonical = true;     // the slots joined by commas give the field again
};

// Reads one flag from pos, in one pass over its name: the name's length, its
// hash as the case rule leaves it (the first character upper case, and the
// rest of the name too unless that is 'T': those flags spell their rest in
// mixed case), and whether that rule changes it. The name is read within the
// flag's first kFlagWidth characters, the part a slot keeps. Gives where the
// flag ends: at the next comma, or at the end of the field.
size_t scan_flag(std::string_view field, size_t pos, size_t& length, uint32_t& hash, bool& recase) {
  const size_t limit = std::min(field.size(), pos + kFlagWidth);
  auto ends_name = [](char c) { return c == ',' || c == ':'; };
  hash = kNameHashStart;
  recase = false;
  size_t i = pos;
  if (!ends_name(field[i])) {
    const char first = upper_ascii(field[i]);
    recase = first != field[i];
    hash = name_hash_step(hash, first);
    const bool keeps_rest = first == 'T';
    for (++i; i < limit && !ends_name(field[i]); ++i) {
      const char c = field[i];
      const char normal = keeps_rest ? c : upper_ascii(c);
      recase |= normal != c;
      hash = name_hash_step(hash, normal);
    }
  }
  length = i - pos;
  if (i < field.size() && field[i] == ',') return i;
  const size_t comma = find_byte(field, ',', i);
  return comma == std::string_view::npos ? field.size() : comma;
}

// Fills the slots with views into the field, and reads the name of every
// flag. A flag beginning with 'U' gives the marker "U" in its own slot and
// the rest of it in the next; a 'U' that ends the field is dropped. The field
// is canonical when no flag was cut, split, dropped or empty and no comma
// ends it.
SplitFlags split_flags(std::string_view field, FlagWorkspace& work) {
  SplitFlags split;
  bool empty_met = false;
  size_t pos = 0;
  size_t i = 0;
  for (; i < kFlagSlots && pos < field.size(); ++i) {
    FlagSlot& slot = work.slots[i];
    slot = FlagSlot{.text = {}, .position = pos, .removed = false};
    if (field[pos] == 'U') {
      split.marker = i;
      if (pos + 1 == field.size()) {
        split.canonical = false;
        break;
      }
      if (field[pos + 1] != ',') {
        slot.text = field.substr(pos, 1);
        work.name_lengths[i] = 1;
        work.name_hashes[i] = name_hash_step(kNameHashStart, 'U');
        work.recase[i] = false;
        ++pos;
        split.canonical = false;
        continue;
      }
    }
    const size_t end = scan_flag(field, pos, work.name_lengths[i], work.name_hashes[i], work.recase[i]);
    slot.text = field.substr(pos, std::min(end - pos, kFlagWidth));
    if (slot.text.empty()) {
      if (!empty_met) split.end = i;
      empty_met = true;
      split.canonical = false;
    }
    if (end - pos > kFlagWidth) split.canonical = false;
    pos = end;
    if (end < field.size()) {
      pos = end + 1;
      if (pos == field.size()) split.canonical = false;  // a comma ends the field
    }
  }
  split.count = i;
  if (!empty_met) split.end = split.count;
  if (pos < field.size()) split.canonical = false;  // flags beyond the twentieth
  return split;
}

// Upper-cases the first character, and the name up to the first ':' unless
// the flag begins with 'T'.
void normalise_case(std::string& flag) {
  flag[0] = upper_ascii(flag[0]);
  if (flag[0] == 'T') return;
  for (char& c : flag) {
    if (c == ':') break;
    c = upper_ascii(c);
  }
}

// Which checks the classes of the slots before the first empty one call for:
// each is skipped when no flag can take part in it.
struct FieldSummary {
  uint32_t internet_slots = 0;  // a bit for each slot with a carrier, IP or e-mail flag
  bool dominates = false;   // a flag that heads a REDUNDANT rule
  bool conversion = false;  // a flag with a CONVERT rule
  // Two flags with the same name hash bit: only then can there be duplicates.
  bool maybe_duplicates = false;
  uint64_t hash_bits = 0;
  // The REDUNDANT rules some flag heads, and those some flag is redundant in.
  uint64_t heads = 0;
  uint64_t redundant_in = 0;

  void add(size_t slot, const FlagClass& c, uint32_t name_hash) {
    internet_slots |= uint32_t{c.internet} << slot;
    dominates |= c.dominates;
    conversion |= c.conversion >= 0;
    heads |= c.heads;
    redundant_in |= c.redundant_in;
    const uint64_t bit = uint64_t{1} << (name_hash % 64);
    maybe_duplicates |= (hash_bits & bit) != 0;
    hash_bits |= bit;
  }

  // Whether a flag may make another redundant: with the rules' bits, only
  // when a rule some flag heads holds another flag too.
  bool maybe_redundant(const FlagRules& rules) const {
    if (!dominates) return false;
    return rules.redundant.size() > kMaskedRules || (heads & redundant_in) != 0;
  }
};

void convert_flags(RunServices& ctx, const FlagRules& rules, const FlagFieldPlace& place, FlagWorkspace& work,
                   size_t end) {
  for (size_t i = 0; i < end; ++i) {
    FlagSlot& slot = work.slots[i];
    if (!slot.live() || work.classes[i].conversion < 0) continue;
    const std::string_view replacement = rules.convert[static_cast<size_t>(work.classes[i].conversion)].replacement;
    report_flag_problem(ctx, place, Problem::erroneous_flag, slot.position, replacement, slot.text);
    work.converted.assign(replacement);
    if (size_t colon = slot.text.find(':'); colon != std::string_view::npos) work.converted.append(slot.text.substr(colon));
    if (work.converted.size() > kFlagWidth) work.converted.resize(kFlagWidth);
    // The slot's text may stand in its own copy: it is replaced only now.
    work.own[i].swap(work.converted);
    slot.text = work.own[i];
    work.classes[i] = work.class_cache.find(rules, slot.text);
  }
}

void remove_duplicates(RunServices& ctx, const FlagFieldPlace& place, FlagSlots& slots, size_t end) {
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

void remove_redundant(RunServices& ctx, const FlagRules& rules, const FlagFieldPlace& place, FlagWorkspace& work,
                      size_t end) {
  FlagSlots& slots = work.slots;
  for (size_t d = 0; d < end; ++d) {
    const FlagSlot& dominant = slots[d];
    // Most flags head no rule: only those that do are compared in pairs.
    if (!dominant.live() || !work.classes[d].dominates) continue;
    for (size_t c = 0; c < end; ++c) {
      FlagSlot& candidate = slots[c];
      if (c == d || !candidate.live()) continue;
      // A rule both flags have a bit for, or the rules read again when there are too many for the bits.
      const bool redundant = rules.redundant.size() <= kMaskedRules
                                 ? (work.classes[d].heads & work.classes[c].redundant_in) != 0
                                 : is_redundant(rules, dominant, candidate);
      if (!redundant) continue;
      report_flag_problem(ctx, place, Problem::redundant_flag, dominant.position, dominant.text, candidate.text);
      candidate.removed = true;
    }
  }
}

// Removes the flags the lists do not allow and moves user flags that are
// regular flags; returns how many were moved.
size_t check_legality(RunServices& ctx, const FlagFieldPlace& place, FlagWorkspace& work, size_t marker, size_t end) {
  size_t moved = 0;
  const size_t user_part = marker == kNoMarker ? kFlagSlots : marker + 1;  // the first slot of the user part
  for (size_t i = 0; i < end; ++i) {
    FlagSlot& slot = work.slots[i];
    if (i == marker || !slot.live()) continue;
    const bool in_user_part = i >= user_part;
    if (legal_flag_class(work.classes[i], in_user_part)) continue;
    if (in_user_part && moved < kMaxMovedFlags && legal_flag_class(work.classes[i], false)) {
      report_flag_problem(ctx, place, Problem::flag_moved, slot.position, slot.text);
      work.moved[moved++] = slot.text;
    } else {
      report_flag_problem(ctx, place, in_user_part ? Problem::illegal_user_flag : Problem::illegal_flag, slot.position, slot.text);
    }
    slot.removed = true;
  }
  return moved;
}

// The moved flags, then every live slot (also those after an empty slot),
// comma-separated; a user flag marker left alone at the end goes.
void rebuild(const FlagWorkspace& work, size_t count, size_t moved, std::string& flags) {
  auto append = [&flags](std::string_view flag) {
    if (!flags.empty()) flags += ',';
    flags += flag;
  };
  for (size_t i = 0; i < moved; ++i) append(work.moved[i]);
  for (size_t i = 0; i < count; ++i) {
    if (work.slots[i].live()) append(work.slots[i].text);
  }
  if (flags.size() >= 2 && flags.ends_with(",U")) flags.resize(flags.size() - 2);
}

// The checks of a field not found among the clean ones. Kept out of the
// look-up among those, which most fields end with and which then saves and
// restores only the few registers it uses.
[[gnu::noinline]] bool check_new_field(RunServices& ctx, FlagWorkspace& work, const std::string& line, std::string_view flags,
                     uint64_t field_hash, std::string& rebuilt, long line_number, size_t field_start,
                     std::string_view system_name) {
  const Settings& settings = ctx.settings;
  const FlagRules& rules = run_flag_rules(settings, work);
  const FlagFieldPlace place{line, line_number, field_start};

  const SplitFlags split = split_flags(flags, work);
  // Any flag changed in case or by a rule means the field is rebuilt.
  bool changed = !split.canonical;
  // The checks stop at the first empty slot.
  size_t end = split.end;
  FieldSummary summary;
  for (size_t i = 0; i < end; ++i) {
    FlagSlot& slot = work.slots[i];
    if (work.recase[i]) {
      work.own[i].assign(slot.text);
      normalise_case(work.own[i]);
      slot.text = work.own[i];
      changed = true;
    }
    work.classes[i] = work.class_cache.find(rules, slot.text, work.name_lengths[i], work.name_hashes[i]);
    summary.add(i, work.classes[i], work.name_hashes[i]);
  }

  if (summary.conversion) {
    changed = true;
    convert_flags(ctx, rules, place, work, end);
    // A rule may give an empty replacement; converted flags have other classes and names.
    for (size_t i = 0; i < end; ++i) {
      if (work.slots[i].empty()) {
        end = i;
        break;
      }
    }
    summary = FieldSummary{};
    for (size_t i = 0; i < end; ++i) summary.add(i, work.classes[i], 0);
    summary.maybe_duplicates = true;
  }
  if (summary.internet_slots != 0) {
    check_internet_flags(ctx, line, work.slots, work.classes, summary.internet_slots, line_number, field_start,
                         system_name);
  }
  if (summary.maybe_duplicates) remove_duplicates(ctx, place, work.slots, end);
  if (summary.maybe_redundant(rules)) remove_redundant(ctx, rules, place, work, end);
  size_t moved = settings.flags_list.empty() ? 0 : check_legality(ctx, place, work, split.marker, end);
  for (size_t i = 0; i < end; ++i) changed |= work.slots[i].removed;
  if (!changed && moved == 0) {
    // Nothing changed, so nothing was reported either.
    if (summary.internet_slots == 0) work.clean_fields.add(flags, field_hash);
    return false;
  }
  rebuilt.clear();
  rebuild(work, split.count, moved, rebuilt);
  return true;
}

}  // namespace

bool check_flags_in_place(RunServices& ctx, FlagWorkspace& work, const std::string& line, std::string_view flags,
                          std::string& rebuilt, long line_number, size_t field_start, std::string_view system_name) {
  // Flags fields repeat from line to line: one found clean before stays so.
  const uint64_t field_hash = CleanFlagFields::hash(flags);
  if (work.clean_fields.contains(flags, field_hash)) return false;
  return check_new_field(ctx, work, line, flags, field_hash, rebuilt, line_number, field_start, system_name);
}

void check_flags_field(RunServices& ctx, FlagWorkspace& work, const std::string& line, std::string& flags, long line_number,
                       size_t field_start, std::string_view system_name) {
  // The slots look into the field while it is rebuilt: they look into a copy.
  work.field.assign(flags);
  check_flags_in_place(ctx, work, line, work.field, flags, line_number, field_start, system_name);
}

}  // namespace torvex
