// What the flag lists and rules of the settings say about one flag.
#pragma once

#include <optional>
#include <string_view>

#include "validate/flag_slots.h"

namespace torvex {

struct Settings;

// REDUNDANT rule entries are compared with flag names on this many characters at most.
constexpr size_t kRedundantCompareLength = 20;

// False when the flag's name is in the excluded flag list; otherwise, in the
// user part, whether it is in the USER list, and in the regular part whether
// it is in the FLAGS, IFLAGS or EFLAGS list.
bool flag_is_legal(const Settings& settings, std::string_view flag, bool in_user_part);

// The replacement text of the first CONVERT rule whose first entry is the
// flag's name, or nothing.
std::optional<std::string_view> find_conversion(const Settings& settings, std::string_view flag);

// Whether a REDUNDANT rule whose first entry matches the dominant flag's name
// has a later entry that matches the candidate's name. False when either slot
// is removed.
bool is_redundant(const Settings& settings, const FlagSlot& dominant, const FlagSlot& candidate);

}  // namespace torvex
