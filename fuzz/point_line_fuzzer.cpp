// Fuzzes the repair of point lines: the first bytes choose the settings the
// checks read, the rest are lines as pass 2 hands them over. A repaired line
// keeps to the line's length, and one that is kept holds no control character
// (unless the settings hold one).
//
// Input: four mode bytes; then one line of settings, fields separated by tabs
// (FLAGS, USER, IFLAGS, EFLAGS, excluded flags, IP carriers, e-mail carriers,
// REDUNDANT rules and CONVERT rules each separated by ';', speeds separated by
// ','); then the point lines, one per line feed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/control_characters.h"
#include "base/settings.h"
#include "run/run_context.h"
#include "support/confined_platform.h"
#include "support/fuzz_input.h"
#include "validate/point_line.h"

namespace {

using namespace torvex;
using fuzzing::InputReader;

// Pass 2 holds a line in 256 bytes: at most 252 characters reach validation.
constexpr size_t kPassTwoLine = 252;
constexpr size_t kMostLines = 16;

void set_modes(Settings& s, InputReader& input) {
  uint8_t a = input.byte();
  uint8_t b = input.byte();
  uint8_t c = input.byte();
  uint8_t d = input.byte();
  s.suspect_character_mode = static_cast<int16_t>(static_cast<int8_t>(a) % 6);
  s.point_comma_mode = static_cast<int16_t>((b & 0x07) - 1);
  s.boss_comma_mode = static_cast<int16_t>(((b >> 3) & 0x07) - 1);
  s.point_keyword = (b & 0x40) != 0;
  s.unpublish_all = (b & 0x80) != 0;
  s.ipv6_separator = static_cast<char>(c);
  s.boss_phone_rule = static_cast<int16_t>((d & 0x03) - 1);
  s.default_zone = static_cast<uint16_t>(d >> 2);
  s.query_mode = false;
  s.phone_file_mode = -1;  // the phone list is a file of its own
}

void append_rules(std::vector<std::string>& rules, std::string_view text) {
  if (text.empty()) return;
  for (std::string_view rule : fuzzing::split(text, ';')) {
    if (rules.size() < kMaxRules) rules.emplace_back(rule.substr(0, kRuleWidth));
  }
}

void set_lists(Settings& s, std::string_view text) {
  std::vector<std::string_view> fields = fuzzing::split(text, '\t');
  fields.resize(10);
  store_cut(s.flags_list, fields[0], kFlagsListWidth);
  store_cut(s.user_list, fields[1], kFlagListWidth);
  store_cut(s.iflags_list, fields[2], kFlagListWidth);
  store_cut(s.eflags_list, fields[3], kFlagListWidth);
  store_cut(s.excluded_flag_list, fields[4], kFlagListWidth);
  store_cut(s.ip_carrier_list, fields[5], kCarrierListWidth);
  store_cut(s.email_carrier_list, fields[6], kCarrierListWidth);
  append_rules(s.redundant_rules, fields[7]);
  append_rules(s.convert_rules, fields[8]);
  if (!fields[9].empty()) {
    std::vector<std::string_view> speeds = fuzzing::split(fields[9], ',');
    for (size_t slot = 0; slot < speeds.size() && slot < kSpeedSlots; ++slot) {
      store_cut(s.speed_list[slot], speeds[slot], kSpeedEntryWidth);
    }
  }
}

// The line as the line reader leaves it: no carriage return, a tab as two
// blanks, nothing from Ctrl-Z on, cut to the buffer.
std::string as_read(std::string_view raw) {
  std::string line;
  for (char c : raw) {
    if (c == '\x1a' || line.size() >= kPassTwoLine) break;
    if (c == '\r') continue;
    if (c == '\t') {
      line += "  ";
    } else {
      line += c;
    }
  }
  if (line.size() > kPassTwoLine) line.resize(kPassTwoLine);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One directory for the whole process, emptied before every input.
  static const fuzzing::WorkDirectory work;
  work.clear();
  fuzzing::ConfinedPlatform platform(work.path());
  RunContext ctx{platform};
  InputReader input(data, size);
  set_modes(ctx.settings, input);
  const std::string_view lists = input.piece("\n");
  set_lists(ctx.settings, lists);
  // Flags the settings name (or the IPv6 separator) go into lines as they stand.
  const bool settings_plain = !holds_control_character(lists) && !is_control_character(ctx.settings.ipv6_separator);
  ctx.list.phone_file_name = work.file("POINTS.FON");

  std::string line;
  for (long number = 1; number <= static_cast<long>(kMostLines) && !input.rest().empty(); ++number) {
    line = as_read(input.piece("\n"));
    const Verdict verdict = validate_point_line(ctx, ctx.validate, line, number, 2, 280, 1);
    if (line.size() > kPointLineLimit) __builtin_trap();
    // A line that is written holds no control character the settings did not give it.
    if (verdict == Verdict::keep && settings_plain && holds_control_character(line)) __builtin_trap();
  }
  return 0;
}
