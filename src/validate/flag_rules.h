// What the flag lists and rules of the settings say about one flag. The
// lists and rules are prepared once from the settings (split into entries)
// and then consulted for every flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "validate/flag_patterns.h"
#include "validate/flag_slots.h"

namespace torvex {

struct Settings;

// REDUNDANT rule entries are compared with flag names on this many characters at most.
constexpr size_t kRedundantCompareLength = 20;

// A REDUNDANT rule: its first entry and the entries it makes redundant.
struct RedundantRule {
  std::string dominant;
  std::vector<std::string> redundant;
};

// A CONVERT rule: the flag name and the text that replaces it.
struct ConvertRule {
  std::string name;
  std::string replacement;
};

// The flag lists and rules of one run, prepared from its settings.
struct FlagRules {
  FlagList flags;
  FlagList user;
  FlagList iflags;
  FlagList eflags;
  FlagList excluded;
  FlagList ip_carriers;
  FlagList email_carriers;
  std::vector<RedundantRule> redundant;
  std::vector<ConvertRule> convert;  // only rules with a comma, in their order
};

FlagRules prepare_flag_rules(const Settings& settings);

// What the lists and rules say about one flag name, found once per flag so
// that the checks of a flags field do not search the lists again and again.
struct FlagClass {
  bool regular = false;  // in the FLAGS, IFLAGS or EFLAGS list
  bool user = false;
  bool excluded = false;
  bool iflag = false;
  bool eflag = false;
  bool ip_carrier = false;
  bool email_carrier = false;
  bool dominates = false;  // matches the first entry of a REDUNDANT rule
  bool internet = false;   // an IP or e-mail flag or carrier: the internet check looks at it
  int conversion = -1;     // the index of the first CONVERT rule for it, or -1
  // Bit r for REDUNDANT rule r (of the first kMaskedRules): the rule's first
  // entry matches the name (heads), a later entry matches it (redundant_in).
  uint64_t heads = 0;
  uint64_t redundant_in = 0;
};

// REDUNDANT rules that have a bit in FlagClass; with more rules than this the
// pairs are compared with is_redundant.
constexpr size_t kMaskedRules = 64;

FlagClass classify_flag(const FlagRules& rules, std::string_view flag);

// The hash the class cache files a flag name under (FNV-1a), taken one
// character at a time so that the split of a flags field hashes each name
// while it scans it anyway.
constexpr uint32_t kNameHashStart = 2166136261u;
inline uint32_t name_hash_step(uint32_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 16777619u;
}

// The classes of the flag names met so far in a run (flags repeat from line
// to line), so most flags are found with one look-up. At most kMaxNames
// names are kept; the others are classified every time.
class FlagClassCache {
 public:
  // Flag names are a few characters long: compared here byte by byte, which
  // costs less than a library call.
  static bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  FlagClass find(const FlagRules& rules, std::string_view flag);
  // The same for a flag whose name (its first name_length characters) has
  // already been hashed with name_hash_step from kNameHashStart. Looked up
  // for every flag of a field that is checked, so it stands here to be inlined.
  FlagClass find(const FlagRules& rules, std::string_view flag, size_t name_length, uint32_t name_hash) {
    const std::string_view name = flag.substr(0, name_length);
    size_t i = name_hash % kPlaces;
    if (!places_.empty()) {
      for (;; i = (i + 1) % kPlaces) {
        const Place& place = places_[i];
        if (!place.used) break;
        if (place.hash == name_hash && same_name(place.name, name)) return place.flag_class;
      }
    }
    return classify_new(rules, flag, name, name_hash, i);
  }

 private:
  // Classifies a name not met before and keeps it in the free place while there is room.
  FlagClass classify_new(const FlagRules& rules, std::string_view flag, std::string_view name, uint32_t name_hash,
                         size_t free_place);

  // An open table of twice as many places as names kept, so a look-up ends
  // after a place or two.
  static constexpr size_t kMaxNames = 1024;
  static constexpr size_t kPlaces = 2 * kMaxNames;
  struct Place {
    std::string name;
    FlagClass flag_class;
    uint32_t hash = 0;
    bool used = false;
  };
  std::vector<Place> places_;  // kPlaces, made at the first look-up
  size_t names_ = 0;
};

// Whether a flag of this class may stand in the user part or the regular part.
inline bool legal_flag_class(const FlagClass& flag_class, bool in_user_part) {
  if (flag_class.excluded) return false;
  return in_user_part ? flag_class.user : flag_class.regular;
}

// False when the flag's name is in the excluded flag list; otherwise, in the
// user part, whether it is in the USER list, and in the regular part whether
// it is in the FLAGS, IFLAGS or EFLAGS list.
bool flag_is_legal(const FlagRules& rules, std::string_view flag, bool in_user_part);

// The replacement text of the first CONVERT rule whose first entry is the
// flag's name, or nothing.
std::optional<std::string_view> find_conversion(const FlagRules& rules, std::string_view flag);

// Whether the flag's name matches the first entry of any REDUNDANT rule: only
// such a flag can make others redundant.
bool dominates_any(const FlagRules& rules, std::string_view flag);

// Whether a REDUNDANT rule whose first entry matches the dominant flag's name
// has a later entry that matches the candidate's name. False when either slot
// is removed.
bool is_redundant(const FlagRules& rules, const FlagSlot& dominant, const FlagSlot& candidate);

}  // namespace torvex
