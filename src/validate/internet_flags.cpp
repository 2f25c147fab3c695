#include "validate/internet_flags.h"

#include <array>
#include <bit>
#include <cstdint>

#include "report/run_services.h"
#include "validate/flag_patterns.h"
#include "validate/internet_addresses.h"

namespace torvex {
namespace {

// What each address kind reads: its flag classes and its problem codes.
struct KindRules {
  AddressKind kind;
  bool FlagClass::*carrier;
  bool FlagClass::*flag;
  Problem invalid_carrier_code;  // carrier without a valid address
  Problem no_address_code;       // internet flag without an address from anywhere
  Problem orphan_code;           // carrier that no internet flag needs
};

constexpr std::array<KindRules, 2> kKinds = {{
    {AddressKind::ip, &FlagClass::ip_carrier, &FlagClass::iflag, Problem::bad_host_for_flag,
     Problem::no_host_for_flag, Problem::orphaned_ip_carrier},
    {AddressKind::email, &FlagClass::email_carrier, &FlagClass::eflag, Problem::bad_email_for_flag,
     Problem::no_email_for_flag, Problem::orphaned_email_carrier},
}};

bool carries_valid_address(const FlagSlot& slot, AddressKind kind, char separator) {
  std::optional<std::string_view> address = flag_address(slot.text);
  return address && valid_address(*address, kind, separator);
}

}  // namespace

void check_internet_flags(RunServices& ctx, const std::string& line, FlagSlots& slots,
                          const std::array<FlagClass, kFlagSlots>& classes, uint32_t internet_slots,
                          long line_number, size_t field_start, std::string_view system_name) {
  const Settings& settings = ctx.settings;
  const char separator = settings.ipv6_separator;
  const FlagFieldPlace place{line, line_number, field_start};
  static_assert(kFlagSlots <= 32, "a bit for each slot");
  // The slots of each kind's carriers and flags, a bit for each: the walks
  // below visit only those, in slot order, and see whether an earlier walk
  // removed them.
  std::array<uint32_t, kKinds.size()> carriers{};
  std::array<uint32_t, kKinds.size()> flags{};
  for (uint32_t mask = internet_slots; mask != 0; mask &= mask - 1) {
    const auto i = static_cast<size_t>(std::countr_zero(mask));
    const uint32_t bit = uint32_t{1} << i;
    for (size_t k = 0; k < kKinds.size(); ++k) {
      if (classes[i].*kKinds[k].carrier) carriers[k] |= bit;
      if (classes[i].*kKinds[k].flag) flags[k] |= bit;
    }
  }
  auto each_live = [&slots](uint32_t mask, auto&& visit) {
    for (; mask != 0; mask &= mask - 1) {
      FlagSlot& slot = slots[static_cast<size_t>(std::countr_zero(mask))];
      if (slot.live() && !visit(slot)) return;
    }
  };
  std::array<bool, kKinds.size()> carrier_seen{};
  std::array<int, kKinds.size()> flag_count{};

  for (size_t k = 0; k < kKinds.size(); ++k) {
    const KindRules& kind = kKinds[k];
    each_live(carriers[k], [&](FlagSlot& slot) {
      if (carries_valid_address(slot, kind.kind, separator)) {
        carrier_seen[k] = true;
      } else {
        report_flag_problem(ctx, place, kind.invalid_carrier_code, slot.position, slot.text);
        slot.removed = true;
      }
      return true;
    });
  }

  for (size_t k = 0; k < kKinds.size(); ++k) {
    const KindRules& kind = kKinds[k];
    std::optional<bool> system_name_valid;  // looked at only when a flag needs it
    each_live(flags[k], [&](FlagSlot& slot) {
      ++flag_count[k];
      if (carrier_seen[k]) return true;
      // A flag with its own address ends the walk for its kind. A valid system
      // name would keep it and every later flag of its kind, and the count
      // only has to be above 0 then, so its own address is looked at first:
      // most flags carry one, and the system name is then never read.
      if (carries_valid_address(slot, kind.kind, separator)) return false;
      if (!system_name_valid) system_name_valid = valid_address(system_name, kind.kind, separator);
      if (*system_name_valid) return true;
      report_flag_problem(ctx, place, kind.no_address_code, slot.position, slot.text);
      slot.removed = true;
      return true;
    });
  }

  for (size_t k = 0; k < kKinds.size(); ++k) {
    const KindRules& kind = kKinds[k];
    if (flag_count[k] != 0) continue;
    each_live(carriers[k], [&](FlagSlot& slot) {
      report_flag_problem(ctx, place, kind.orphan_code, slot.position, slot.text);
      slot.removed = true;
      return true;
    });
  }
}

}  // namespace torvex
