// The settings record: every setting of a run with its initial value and its
// limit. Option items (configuration file, command line) fill it; every stage
// reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvex {

// Field widths: the most characters a text setting or list entry keeps.
constexpr size_t kListNameWidth = 36;
constexpr size_t kFileNameWidth = 79;
constexpr size_t kFlagsListWidth = 1024;
constexpr size_t kFlagListWidth = 254;      // USER, IFLAGS, EFLAGS, excluded flags
constexpr size_t kCarrierListWidth = 36;    // IP and e-mail carrier lists
constexpr size_t kRuleWidth = 36;           // REDUNDANT and CONVERT rules
constexpr size_t kNameEntryWidth = 36;      // name exclude and single-word lists
constexpr size_t kSpeedEntryWidth = 8;

// List capacities.
constexpr size_t kMaxSegments = 200;
constexpr size_t kMaxRules = 50;
constexpr size_t kMaxNames = 50;
constexpr size_t kMaxPointExcludes = 50;
constexpr size_t kMaxPhoneExcludes = 50;
constexpr size_t kMaxMagicEntries = 5;
constexpr size_t kSpeedSlots = 30;

// The default names of the nodelist and of the pointlist.
inline constexpr std::string_view kDefaultNodelistName = "REGION28";
inline constexpr std::string_view kDefaultListName = "P28-LIST";

// Marks stored in file name settings.
inline const std::string kNoneMark = "\x01";          // there is no such file
inline const std::string kNeverConvertMark = "\x7F";  // PcMerge is never run

// Stores at most width characters of value into field.
inline void store_cut(std::string& field, std::string_view value, size_t width) {
  field.assign(value.substr(0, width));
}

struct PointAddress {
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;

  bool operator==(const PointAddress&) const = default;
};

struct Settings {
  // Single settings, in the order of the option table.
  std::string list_name = "Pointlist";
  int16_t suspect_character_mode = 2;
  int16_t day_number_mode = 1;
  uint16_t default_zone = 2;
  uint16_t default_net = 280;
  char ipv6_separator = '|';
  int16_t kill_mask = 8;
  int16_t point_comma_mode = 0;
  int16_t boss_comma_mode = 0;
  bool node_line_skip = false;
  bool nodelist_age_check = true;
  uint8_t log_mode = 0;  // 0 no log, 1 append, 2 new file
  bool difference_file_switch = true;
  bool skip_nodelist_check = false;
  bool check_only_run = false;
  bool abort_pause = true;
  bool nodelist_not_checked = false;
  bool query_mode = false;
  bool mono_display = false;
  bool unpublish_all = false;
  bool single_word_names_allowed = false;
  bool diff_only_mode = false;
  bool point_keyword = false;
  int16_t boss_phone_rule = 0;  // 0 off, 1 with warning, -1 silent
  int16_t phone_file_mode = 0;  // 1 at list time, 0 when first needed, -1 never
  std::string pointlist_name;
  std::string nodelist_name;
  std::string difference_file_name;
  std::string log_file_name;
  std::string pcmerge_path;
  std::string header_file_name;
  std::string trailer_file_name;
  std::string flags_list;
  std::string user_list;
  std::string iflags_list;
  std::string eflags_list;
  std::string excluded_flag_list;
  std::string ip_carrier_list;
  std::string email_carrier_list;

  // Lists.
  std::vector<std::string> segment_list;
  std::vector<std::string> redundant_rules;
  std::vector<std::string> convert_rules;
  std::vector<std::string> name_exclude_list;
  std::vector<std::string> single_word_list;
  std::vector<PointAddress> point_exclude_list;
  std::vector<int32_t> phone_exclude_list;
  std::vector<std::string> magic_list;
  std::array<std::string, kSpeedSlots> speed_list;  // fixed slots; ends at the first empty one

  bool operator==(const Settings&) const = default;
};

}  // namespace torvex
