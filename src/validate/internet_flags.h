// Internet flags: carrier flags must carry a valid address, internet flags
// need an address from a carrier, the system name field or themselves, and
// carriers that no internet flag needs are removed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "validate/flag_rules.h"
#include "validate/flag_slots.h"

namespace torvex {

struct RunServices;

// Removes the failing flags among the slots with problems 47 to 52; classes
// holds the class of each slot's flag, and internet_slots has a bit for each
// slot before the first empty one whose class is internet (slot i, bit i):
// the others are not looked at. line, line_number and field_start place the
// reports; system_name is the repaired system name field, which may hold the
// address.
void check_internet_flags(RunServices& ctx, const std::string& line, FlagSlots& slots,
                          const std::array<FlagClass, kFlagSlots>& classes, uint32_t internet_slots,
                          long line_number, size_t field_start, std::string_view system_name);

}  // namespace torvex
