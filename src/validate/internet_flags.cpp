#include "validate/internet_flags.h"

#include <array>

#include "report/run_services.h"
#include "validate/flag_patterns.h"
#include "validate/internet_addresses.h"

namespace torvex {
namespace {

// What each address kind reads: its lists and its problem codes.
struct KindRules {
  AddressKind kind;
  const std::string Settings::*carrier_list;
  const std::string Settings::*flag_list;
  Problem invalid_carrier_code;  // carrier without a valid address
  Problem no_address_code;     // internet flag without an address from anywhere
  Problem orphan_code;       // carrier that no internet flag needs
};

constexpr std::array<KindRules, 2> kKinds = {{
    {AddressKind::ip, &Settings::ip_carrier_list, &Settings::iflags_list, Problem::bad_host_for_flag,
     Problem::no_host_for_flag, Problem::orphaned_ip_carrier},
    {AddressKind::email, &Settings::email_carrier_list, &Settings::eflags_list, Problem::bad_email_for_flag,
     Problem::no_email_for_flag, Problem::orphaned_email_carrier},
}};

bool carries_valid_address(const FlagSlot& slot, AddressKind kind, char separator) {
  std::optional<std::string_view> address = flag_address(slot.text);
  return address && valid_address(*address, kind, separator);
}

}  // namespace

void check_internet_flags(RunServices& ctx, const std::string& line, FlagSlots& slots, long line_number,
                          size_t field_start, const std::string& system_name) {
  const Settings& settings = ctx.settings;
  const char separator = settings.ipv6_separator;
  const FlagFieldPlace place{line, line_number, field_start};
  std::array<bool, kKinds.size()> carrier_seen{};
  std::array<int, kKinds.size()> flag_count{};

  for (size_t k = 0; k < kKinds.size(); ++k) {
    const KindRules& rules = kKinds[k];
    for (size_t i = 0, end = first_empty_slot(slots); i < end; ++i) {
      FlagSlot& slot = slots[i];
      if (!slot.live() || !flag_in_list(slot.text, settings.*rules.carrier_list)) continue;
      if (carries_valid_address(slot, rules.kind, separator)) {
        carrier_seen[k] = true;
      } else {
        report_flag_problem(ctx, place, rules.invalid_carrier_code, slot.position, slot.text);
        slot.removed = true;
      }
    }
  }

  for (size_t k = 0; k < kKinds.size(); ++k) {
    const KindRules& rules = kKinds[k];
    std::optional<bool> system_name_valid;  // looked at only when a flag needs it
    for (size_t i = 0, end = first_empty_slot(slots); i < end; ++i) {
      FlagSlot& slot = slots[i];
      if (!slot.live() || !flag_in_list(slot.text, settings.*rules.flag_list)) continue;
      ++flag_count[k];
      if (carrier_seen[k]) continue;
      if (!system_name_valid) system_name_valid = valid_address(system_name, rules.kind, separator);
      if (*system_name_valid) continue;
      // A flag with its own address ends the walk for its kind.
      if (carries_valid_address(slot, rules.kind, separator)) break;
      report_flag_problem(ctx, place, rules.no_address_code, slot.position, slot.text);
      slot.removed = true;
    }
  }

  for (size_t k = 0; k < kKinds.size(); ++k) {
    const KindRules& rules = kKinds[k];
    if (flag_count[k] != 0) continue;
    for (size_t i = 0, end = first_empty_slot(slots); i < end; ++i) {
      FlagSlot& slot = slots[i];
      if (!slot.live() || !flag_in_list(slot.text, settings.*rules.carrier_list)) continue;
      report_flag_problem(ctx, place, rules.orphan_code, slot.position, slot.text);
      slot.removed = true;
    }
  }
}

}  // namespace torvex
