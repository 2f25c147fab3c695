#include "validate/internet_flags.h"

#include <array>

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
                          const std::array<FlagClass, kFlagSlots>& classes, size_t end, long line_number,
                          size_t field_start, std::string_view system_name) {
  const Settings& settings = ctx.settings;
  const char separator = settings.ipv6_separator;
  const FlagFieldPlace place{line, line_number, field_start};
  std::array<bool, kKinds.size()> carrier_seen{};
  std::array<int, kKinds.size()> flag_count{};

  for (size_t k = 0; k < kKinds.size(); ++k) {
    const KindRules& kind = kKinds[k];
    for (size_t i = 0; i < end; ++i) {
      FlagSlot& slot = slots[i];
      if (!slot.live() || !(classes[i].*kind.carrier)) continue;
      if (carries_valid_address(slot, kind.kind, separator)) {
        carrier_seen[k] = true;
      } else {
        report_flag_problem(ctx, place, kind.invalid_carrier_code, slot.position, slot.text);
        slot.removed = true;
      }
    }
  }

  for (size_t k = 0; k < kKinds.size(); ++k) {
    const KindRules& kind = kKinds[k];
    std::optional<bool> system_name_valid;  // looked at only when a flag needs it
    for (size_t i = 0; i < end; ++i) {
      FlagSlot& slot = slots[i];
      if (!slot.live() || !(classes[i].*kind.flag)) continue;
      ++flag_count[k];
      if (carrier_seen[k]) continue;
      // A flag with its own address ends the walk for its kind. A valid system
      // name would keep it and every later flag of its kind, and the count
      // only has to be above 0 then, so its own address is looked at first:
      // most flags carry one, and the system name is then never read.
      if (carries_valid_address(slot, kind.kind, separator)) break;
      if (!system_name_valid) system_name_valid = valid_address(system_name, kind.kind, separator);
      if (*system_name_valid) continue;
      report_flag_problem(ctx, place, kind.no_address_code, slot.position, slot.text);
      slot.removed = true;
    }
  }

  for (size_t k = 0; k < kKinds.size(); ++k) {
    const KindRules& kind = kKinds[k];
    if (flag_count[k] != 0) continue;
    for (size_t i = 0; i < end; ++i) {
      FlagSlot& slot = slots[i];
      if (!slot.live() || !(classes[i].*kind.carrier)) continue;
      report_flag_problem(ctx, place, kind.orphan_code, slot.position, slot.text);
      slot.removed = true;
    }
  }
}

}  // namespace torvex
