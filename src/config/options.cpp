/*
 * Applies option items to ctx.settings, one at a time. apply_option cuts and expands the text,
 * gathers the prefix marks, looks the letter up in kOptionTable and passes the marks and the
 * remaining value to that entry's handler. The handlers meet in the shared settings record, so the
 * order of items matters: some replace what an earlier item stored, others append to it. Most
 * values that fit no form are passed over and still count as applied. apply_command_line stops at
 * the first failing argument and leaves the changes of the earlier ones in place.
 */
#include "config/options.h"

#include <algorithm>
#include <array>

#include "config/flag_control_file.h"
#include "config/option_numbers.h"
#include "files/input_files.h"
#include "report/log.h"
#include "base/ascii_text.h"
#include "base/control_characters.h"
#include "report/run_services.h"

namespace torvex {
namespace {

// One item taken apart: its prefix marks and the value after the letter.
struct OptionItem {
  // Both marks can be set on one item, as in "-+D"; each handler decides which one wins.
  bool minus = false;
  bool plus = false;
  // Points into apply_option's local text, so a handler must copy whatever it keeps.
  std::string_view value;
};

using OptionHandler = OptionResult (*)(RunServices& ctx, const OptionItem& item);

constexpr OptionResult kApplied = OptionResult::applied;
constexpr OptionResult kInvalid = OptionResult::invalid;

constexpr std::string_view kDefaultLogFileName = "TORVEX.LOG";
constexpr std::string_view kPcMergeProgram = "PCMERGE";
constexpr uint16_t kDefaultNet = 280;

// Several letters take either a number or a text, and a leading digit selects the number. The
// empty test must come first, because value[0] is read after it.
bool starts_with_digit(std::string_view value) { return !value.empty() && is_digit(value[0]); }

// One leading backslash lets a list or rule begin with a digit or a minus.
std::string_view drop_backslash(std::string_view value) {
  // One backslash goes, so a list that itself begins with a backslash needs two.
  if (!value.empty() && value[0] == '\\') value.remove_prefix(1);
  return value;
}

// A value that finds the list full is dropped without a message, and the callers still report the
// item as applied.
void append_cut(std::vector<std::string>& list, size_t capacity, std::string_view value, size_t width) {
  if (list.size() < capacity) list.emplace_back(value.substr(0, width));
}

OptionResult set_nodelist_age_check(RunServices& ctx, const OptionItem& item) {
  ctx.settings.nodelist_age_check = !item.minus;
  return kApplied;
}

// Bare "B" clears node_line_skip and "-B" sets it, both leaving the speeds alone. With a value the
// whole list is replaced, and a plain "B300" does not touch the skip setting.
OptionResult set_speed_list(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  if (item.value.empty()) {
    s.node_line_skip = item.minus;
    return kApplied;
  }
  if (item.minus) s.node_line_skip = true;
  s.speed_list = {};
  std::string_view rest = item.value;
  for (size_t slot = 0; slot < kSpeedSlots; ++slot) {
    size_t comma = rest.find(',');
    // Without a comma, substr takes all that is left, so the last entry is stored before the loop
    // ends. "300,,9600" gives "300", an empty slot and "9600"; entries beyond the last slot are
    // dropped.
    store_cut(s.speed_list[slot], rest.substr(0, comma), kSpeedEntryWidth);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return kApplied;
}

// The order of the tests decides the meaning: a leading digit is a mode, any comma makes a rule,
// and what remains is a directory unless there is a minus. A rule that begins with a digit
// therefore needs the backslash.
OptionResult set_point_commas_or_converter(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  std::string_view value = item.value;
  if (value.empty()) return kApplied;
  if (starts_with_digit(value)) {
    s.point_comma_mode = read_decimal16(value).value_or(s.point_comma_mode);
  } else if (value.find(',') != std::string_view::npos) {
    append_cut(s.convert_rules, kMaxRules, drop_backslash(value), kRuleWidth);
  } else if (item.minus) {
    s.pcmerge_path = kNeverConvertMark;
  } else {
    std::string path(value);
    // back() is valid because the empty value has already returned. "C=/bin" and "C=/bin/" both
    // give "/bin/PCMERGE".
    if (path.back() != '/') path += '/';
    path += kPcMergeProgram;
    store_cut(s.pcmerge_path, path, kFileNameWidth);
  }
  return kApplied;
}

OptionResult set_difference_file(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  // "D" switches the file on, "-D" off, and "+D" on with diff-only mode, plus winning over minus.
  // Each D item sets both fields, so a plain "D" after "+D" ends diff-only mode.
  s.difference_file_switch = !item.minus || item.plus;
  s.diff_only_mode = item.plus;
  if (!item.value.empty()) store_cut(s.difference_file_name, item.value, kFileNameWidth);
  return kApplied;
}

OptionResult set_suspect_mode_or_email_flags(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  if (item.value.empty()) return kApplied;
  if (starts_with_digit(item.value)) {
    int16_t mode = read_decimal16(item.value).value_or(s.suspect_character_mode);
    // The sign comes from the prefix: "-E2" stores -2. As the value starts with a digit, the
    // number lies between 0 and 32767 and its negative also fits 16 bits.
    s.suspect_character_mode = item.minus ? static_cast<int16_t>(-mode) : mode;
  } else if (item.minus) {
    store_cut(s.email_carrier_list, drop_backslash(item.value), kCarrierListWidth);
  } else {
    store_cut(s.eflags_list, drop_backslash(item.value), kFlagListWidth);
  }
  return kApplied;
}

// FLAGS list := value; a comma directly followed by U starts the USER list.
void store_flags_and_user(Settings& s, std::string_view value) {
  // The cut comes before the split, so the USER part has to fit within the FLAGS width as well.
  // "CM,XA,U,ENC" becomes flags "CM,XA" and user "ENC"; "CM,UENC" gives "CM" and "ENC".
  store_cut(s.flags_list, value, kFlagsListWidth);
  std::string& flags = s.flags_list;
  for (size_t i = 0; i + 1 < flags.size(); ++i) {
    if (flags[i] != ',' || upper_ascii(flags[i + 1]) != 'U') continue;
    std::string_view user = std::string_view(flags).substr(i + 2);
    if (!user.empty() && user[0] == ',') user.remove_prefix(1);
    if (!user.empty()) store_cut(s.user_list, user, kFlagListWidth);
    // user is a view into flags, so the FLAGS list may be shortened only after the USER part has
    // been stored.
    flags.resize(i);
    return;
  }
}

// The prefix marks set the phone file mode, minus winning over plus, independently of the value. A
// minus inside the value is something else: "F-CM" fills the excluded list.
OptionResult set_flags_and_phone_file(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  if (item.plus) s.phone_file_mode = 1;
  if (item.minus) s.phone_file_mode = -1;
  std::string_view value = item.value;
  if (value.empty()) return kApplied;
  if (value.size() > 1 && value[0] == '@') {
    // This clears the USER list and appends to the other lists, whereas a plain value replaces the
    // FLAGS list. A file that cannot be opened ends the run, so the result needs no test.
    read_flag_control_file(ctx, std::string(value.substr(1)));
  } else if (value.size() > 1 && value[0] == '-') {
    store_cut(s.excluded_flag_list, value.substr(1), kFlagListWidth);
  } else {
    store_flags_and_user(s, value);
  }
  return kApplied;
}

// Writes the same list as the U part of an F item, so the later of the two decides.
OptionResult set_user_flags(RunServices& ctx, const OptionItem& item) {
  if (!item.value.empty()) store_cut(ctx.settings.user_list, item.value, kFlagListWidth);
  return kApplied;
}

// Header and trailer file names: none, named, or the default.
void store_optional_file(std::string& field, const OptionItem& item) {
  if (item.minus) {
    field = kNoneMark;
  } else {
    store_cut(field, item.value, kFileNameWidth);
  }
}

OptionResult set_header_file(RunServices& ctx, const OptionItem& item) {
  store_optional_file(ctx.settings.header_file_name, item);
  return kApplied;
}

// A minus empties the list and ignores any value, so "-I" followed by new items replaces segments
// named earlier.
OptionResult add_segments(RunServices& ctx, const OptionItem& item) {
  std::vector<std::string>& segments = ctx.settings.segment_list;
  if (item.minus) {
    segments.clear();
    return kApplied;
  }
  if (item.value.empty() || segments.size() >= kMaxSegments) return kApplied;
  // A name with one of these characters is a pattern to expand; any other is stored as typed,
  // without a look at the disk.
  if (item.value.find_first_of("?*#@") != std::string_view::npos) {
    expand_segment_wildcards(ctx, std::string(item.value));
  } else {
    segments.emplace_back(item.value.substr(0, kFileNameWidth));
  }
  return kApplied;
}

// J has no numeric form, so a value may begin with a digit and no backslash is dropped.
OptionResult set_internet_flags(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  if (item.value.empty()) return kApplied;
  if (item.minus) {
    store_cut(s.ip_carrier_list, item.value, kCarrierListWidth);
  } else {
    store_cut(s.iflags_list, item.value, kFlagListWidth);
  }
  return kApplied;
}

OptionResult set_kill_mask(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  if (item.minus) {
    s.kill_mask = 0;
  } else if (!item.value.empty()) {
    // Text that does not read as a number leaves the mask as it was.
    s.kill_mask = read_decimal16(item.value).value_or(s.kill_mask);
  }
  return kApplied;
}

OptionResult set_log_file(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  // A minus selects mode 2 and does not switch the name off: the name is stored either way, and a
  // bare "L" puts the default name back.
  s.log_mode = item.minus ? 2 : 1;
  store_cut(s.log_file_name, item.value.empty() ? kDefaultLogFileName : item.value, kFileNameWidth);
  return kApplied;
}

// A value is added to the magic list whatever the marks. Without one the marks count: "-M" clears
// abort_pause, while "+M" sets it and empties the list.
OptionResult set_magic_or_abort_pause(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  if (!item.value.empty()) {
    append_cut(s.magic_list, kMaxMagicEntries, item.value, kFileNameWidth);
    return kApplied;
  }
  s.abort_pause = !item.minus;
  if (item.plus) s.magic_list.clear();
  return kApplied;
}

OptionResult set_nodelist(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  if (item.minus) {
    s.nodelist_name = kNoneMark;
    s.nodelist_not_checked = true;
  } else {
    store_cut(s.nodelist_name, item.value.empty() ? kDefaultNodelistName : item.value, kFileNameWidth);
  }
  return kApplied;
}

OptionResult set_pointlist_and_keyword(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  // Set anew by each P item, so a later one without a plus switches it off again.
  s.point_keyword = item.plus;
  if (!item.value.empty()) store_cut(s.pointlist_name, item.value, kFileNameWidth);
  return kApplied;
}

OptionResult set_query_mode(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  s.query_mode = !item.minus;
  // Only the first character is looked at, and a later "Q" without M clears the mono setting.
  s.mono_display = !item.value.empty() && upper_ascii(item.value[0]) == 'M';
  return kApplied;
}

OptionResult set_day_numbers_or_redundant_rules(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  std::string_view value = item.value;
  if (item.minus) {
    // The prefix minus means 0 whatever follows, while a minus in the value is a sign: "-R1"
    // stores 0 and "R-1" stores -1.
    s.day_number_mode = 0;
  } else if (starts_with_digit(value) || (value.size() > 1 && value[0] == '-' && is_digit(value[1]))) {
    s.day_number_mode = read_decimal16(value).value_or(s.day_number_mode);
  } else if (!value.empty()) {
    append_cut(s.redundant_rules, kMaxRules, drop_backslash(value), kRuleWidth);
  }
  return kApplied;
}

OptionResult set_boss_commas_or_ipv6_separator(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  std::string_view value = item.value;
  if (value.empty()) return kApplied;
  if (starts_with_digit(value)) {
    s.boss_comma_mode = read_decimal16(value).value_or(s.boss_comma_mode);
    return kApplied;
  }
  char separator = value[0];
  // An unsuitable character is passed over and the old separator stays. Digits never get here,
  // having been taken as the mode above.
  if (!is_letter(separator) && separator != ',' && separator != ':' && separator != '_') {
    s.ipv6_separator = separator;
  }
  return kApplied;
}

OptionResult set_trailer_file(RunServices& ctx, const OptionItem& item) {
  store_optional_file(ctx.settings.trailer_file_name, item);
  return kApplied;
}

OptionResult set_unpublished_phones(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  if (equals_ignoring_case(item.value, "BOSS")) {
    s.boss_phone_rule = item.minus ? -1 : 1;
  } else if (equals_ignoring_case(item.value, "ALL")) {
    s.unpublish_all = !item.minus;
  } else if (!item.value.empty() && s.phone_exclude_list.size() < kMaxPhoneExcludes) {
    // Numbers with the same last nine digits give the same key, so one entry stands for all of
    // them.
    s.phone_exclude_list.push_back(phone_key(item.value));
  }
  return kApplied;
}

OptionResult set_excludes(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  std::string_view value = item.value;
  if (value.empty()) return kApplied;
  // Any text with this beginning is taken as the switch, so a name that starts with SINGLE needs
  // the backslash. "+XSINGLE" allows such names, "XSINGLE" forbids them.
  if (starts_with_ignoring_case(value, "SINGLE")) {
    s.single_word_names_allowed = item.plus && !item.minus;
    return kApplied;
  }
  if (starts_with_digit(value)) {
    std::array<uint32_t, 4> parts{};
    // All four parts are required: "2:280/100.5" is taken, "2:280/100" reads three numbers and
    // fails the item. This comes before the capacity test, so a malformed address is refused even
    // when the list is full.
    if (read_unsigned_sequence(value, ":/.", parts.data(), parts.size()) < parts.size()) {
      ctx.platform.console_write("Problem with pointnumber: " + shown_text(value) + "\n");
      return kInvalid;
    }
    if (s.point_exclude_list.size() < kMaxPointExcludes) {
      s.point_exclude_list.push_back({.zone = static_cast<uint16_t>(parts[0]),
                                      .net = static_cast<uint16_t>(parts[1]),
                                      .node = static_cast<uint16_t>(parts[2]),
                                      .point = static_cast<uint16_t>(parts[3])});
    }
    return kApplied;
  }
  std::string_view name = drop_backslash(value);
  if (!name.empty()) append_cut(item.plus ? s.single_word_list : s.name_exclude_list, kMaxNames, name, kNameEntryWidth);
  return kApplied;
}

OptionResult set_list_name(RunServices& ctx, const OptionItem& item) {
  std::string& name = ctx.settings.list_name;
  if (!item.value.empty()) store_cut(name, item.value, kListNameWidth);
  // Runs for a bare "Y" too, over the name already held. "Y=My_List" gives "My List".
  std::replace(name.begin(), name.end(), '_', ' ');
  return kApplied;
}

OptionResult set_default_zone_and_net(RunServices& ctx, const OptionItem& item) {
  Settings& s = ctx.settings;
  if (item.value.empty()) return kApplied;
  std::array<uint32_t, 2> numbers{};
  // "2,5000" and "2:5000" both set zone and net. The second attempt overwrites whatever the first
  // one read, so only the counts matter.
  if (read_unsigned_sequence(item.value, ",", numbers.data(), 2) == 2 ||
      read_unsigned_sequence(item.value, ":", numbers.data(), 2) == 2) {
    s.default_zone = static_cast<uint16_t>(numbers[0]);
    s.default_net = static_cast<uint16_t>(numbers[1]);
    return kApplied;
  }
  // A lone "2" sets zone 2 and net 280. Text without a number keeps the zone but still resets the
  // net.
  if (read_unsigned_sequence(item.value, "", numbers.data(), 1) == 1) s.default_zone = static_cast<uint16_t>(numbers[0]);
  s.default_net = kDefaultNet;
  return kApplied;
}

OptionResult set_skip_nodelist_check(RunServices& ctx, const OptionItem& item) {
  ctx.settings.skip_nodelist_check = !item.minus;
  return kApplied;
}

OptionResult ignore_comment(RunServices&, const OptionItem&) { return kApplied; }

// Takes back an earlier "!", but a "!" that follows sets the skip again.
OptionResult set_check_only_run(RunServices& ctx, const OptionItem&) {
  ctx.settings.skip_nodelist_check = false;
  ctx.settings.check_only_run = true;
  return kApplied;
}

struct OptionEntry {
  char letter;
  OptionHandler handler;
};

// Letters must be upper case, as apply_option raises the item's letter before the search. '-', '+'
// and '/' cannot serve as letters because they are consumed as prefixes.
constexpr OptionEntry kOptionTable[] = {
    {'A', set_nodelist_age_check}, {'B', set_speed_list}, {'C', set_point_commas_or_converter}, {'D', set_difference_file}, {'E', set_suspect_mode_or_email_flags},
    {'F', set_flags_and_phone_file}, {'G', set_user_flags}, {'H', set_header_file}, {'I', add_segments}, {'J', set_internet_flags},
    {'K', set_kill_mask}, {'L', set_log_file}, {'M', set_magic_or_abort_pause}, {'N', set_nodelist}, {'P', set_pointlist_and_keyword},
    {'Q', set_query_mode}, {'R', set_day_numbers_or_redundant_rules}, {'S', set_boss_commas_or_ipv6_separator}, {'T', set_trailer_file}, {'U', set_unpublished_phones},
    {'X', set_excludes}, {'Y', set_list_name}, {'Z', set_default_zone_and_net}, {'!', set_skip_nodelist_check},
    {'#', ignore_comment}, {'*', set_check_only_run},
};

OptionHandler find_handler(char letter) {
  for (const OptionEntry& entry : kOptionTable) {
    if (entry.letter == letter) return entry.handler;
  }
  return nullptr;
}

}  // namespace

OptionResult apply_option(RunServices& ctx, std::string_view item) {
  // Items are NUL-terminated texts held in a buffer of fixed size.
  item = item.substr(0, item.find('\0'));
  std::string text(item.substr(0, kOptionBufferSize - 1));
  // Expansion precedes every other test, so a variable can supply marks and letter as well; for
  // the same reason a comment with an unclosed % fails.
  if (!expand_environment(ctx, text, kOptionBufferSize)) return OptionResult::expansion_failed;

  if (!text.empty() && (text[0] == ';' || text[0] == '\r' || text[0] == '\n')) return kApplied;

  OptionItem parsed;
  size_t pos = 0;
  // Marks may come in any number and order, and a slash has no effect. "-b=300,1200" yields minus,
  // letter B and value "300,1200".
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '-') {
      parsed.minus = true;
    } else if (c == '+') {
      parsed.plus = true;
    } else if (c != '/') {
      break;
    }
  }
  // An item that ends among its prefixes (or an empty line) is accepted.
  if (pos >= text.size()) return kApplied;

  OptionHandler handler = find_handler(upper_ascii(text[pos]));
  if (handler == nullptr) return kInvalid;
  std::string_view value = std::string_view(text).substr(pos + 1);
  // One separator is removed, so a second one belongs to the value.
  if (!value.empty() && (value[0] == '=' || value[0] == ':')) value.remove_prefix(1);
  parsed.value = value;
  return handler(ctx, parsed);
}

std::optional<OptionFailure> apply_command_line(RunServices& ctx, const std::vector<std::string>& args) {
  // Starts at 1 to pass over the program name; the reported position is the index in args.
  for (size_t i = 1; i < args.size(); ++i) {
    OptionResult result = apply_option(ctx, args[i]);
    if (result != OptionResult::applied) return OptionFailure{result, static_cast<int>(i)};
  }
  return std::nullopt;
}

int32_t phone_key(std::string_view text) {
  // Keeping the number below 10^9 keeps exactly its last nine digits.
  constexpr int32_t kModulus = 1000000000;
  int32_t key = 0;
  for (char c : text) {
    // The product needs 64 bits: a key of 999999999 grows to almost 10^10 before the remainder
    // brings it back. "1-234-567-8901" gives 345678901, and a text without digits gives 0.
    if (is_digit(c)) key = static_cast<int32_t>((int64_t{key} * 10 + (c - '0')) % kModulus);
  }
  return key;
}

}  // namespace torvex
