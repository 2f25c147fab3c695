#include "validate/point_line.h"

#include <algorithm>

#include "config/options.h"
#include "base/ascii_text.h"
#include "report/run_services.h"
#include "validate/boss_number.h"
#include "validate/flags_field.h"
#include "validate/phone_speed.h"
#include "validate/text_fields.h"

namespace torvex {
namespace {

// "BOSS" and "boss" become "Boss"; a keyword of one character stays as it is.
void normalise_keyword(std::string& keyword) {
  if (keyword.size() <= 1) return;
  keyword[0] = upper_ascii(keyword[0]);
  std::transform(keyword.begin() + 1, keyword.end(), keyword.begin() + 1, lower_ascii);
}

// Mode 0 or less: no trailing comma; 2: always one; other modes keep the one the line came with.
void add_trailing_comma(std::string& line, int comma_mode, bool had_comma) {
  if (comma_mode == 2 || (comma_mode > 0 && had_comma)) line += ',';
}

void cut_to_line_limit(std::string& line) {
  if (line.size() > kPointLineLimit) line.resize(kPointLineLimit);
}

}  // namespace

size_t take_field(const std::string& line, size_t position, std::string& field, size_t width) {
  field.clear();
  if (position >= line.size()) return line.size();
  size_t end = line.find(',', position);
  if (end == std::string::npos) end = line.size();
  field.assign(line, position, std::min(end - position, width));
  return end < line.size() ? end + 1 : end;
}

Verdict validate_point_line(RunServices& ctx, ValidateState& state, std::string& line, long line_number, uint16_t boss_zone,
                            uint16_t boss_net, uint16_t boss_node) {
  const Settings& settings = ctx.settings;

  const size_t last = line.find_last_not_of(' ');
  line.erase(last == std::string::npos ? 0 : last + 1);
  tidy_boss_number_field(ctx, line, line_number);
  const bool had_trailing_comma = !line.empty() && line.back() == ',';
  // Blanks are few: each is found with a search rather than every character looked at.
  for (size_t blank = line.find(' '); blank != std::string::npos; blank = line.find(' ', blank + 1)) {
    line[blank] = '_';
  }

  state.phone_entry.listed = false;
  PointFields& f = state.fields;
  size_t position = take_field(line, 0, f.keyword, kKeywordWidth);
  position = take_field(line, position, f.number, kNumberWidth);
  const size_t system_name_start = position;
  position = take_field(line, position, f.system_name, kSystemNameWidth);
  const size_t location_start = position;
  position = take_field(line, position, f.location, kLocationWidth);
  const size_t sysop_start = position;
  position = take_field(line, position, f.sysop, kSysopWidth);
  const size_t phone_start = position;
  position = take_field(line, position, f.phone, kPhoneWidth);
  const size_t speed_start = position;
  position = take_field(line, position, f.speed, kSpeedWidth);
  const size_t flags_start = position;
  f.flags.assign(line, flags_start, kFlagsWidth);

  normalise_keyword(f.keyword);
  const bool is_boss = f.keyword == "Boss";
  if (is_boss) {
    state.boss_phone_key =
        has_phone_key(f.phone) ? std::optional<int32_t>(phone_key(f.phone)) : std::nullopt;
  }

  // A Boss line without a system name is written as keyword and address only.
  if (is_boss && f.system_name.empty()) {
    line.assign(f.keyword);
    line += ',';
    line += f.number;
    add_trailing_comma(line, settings.boss_comma_mode, had_trailing_comma);
    cut_to_line_limit(line);
    return Verdict::keep;
  }

  if (check_required_field(ctx, line, f.system_name, line_number, system_name_start, kSystemNameWidth) ==
          Verdict::drop ||
      check_required_field(ctx, line, f.location, line_number, location_start, kLocationWidth) == Verdict::drop ||
      check_sysop_field(ctx, line, f.sysop, line_number, sysop_start, kSysopWidth) == Verdict::drop) {
    return Verdict::drop;
  }
  const bool unpublished =
      check_phone_field(ctx, state.boss_phone_key, state.phone_entry, line, f.phone, line_number, phone_start, is_boss,
                        boss_zone, boss_net, boss_node);
  check_speed_field(ctx, line, f.speed, line_number, speed_start, unpublished);
  if (!f.flags.empty()) check_flags_field(ctx, state.flags, line, f.flags, line_number, flags_start, f.system_name);

  if (settings.point_keyword && f.keyword.empty()) f.keyword = "Point";

  line.assign(f.keyword);
  for (const std::string* field : {&f.number, &f.system_name, &f.location, &f.sysop, &f.phone, &f.speed}) {
    line += ',';
    line += *field;
  }
  if (!f.flags.empty()) {
    line += ',';
    line += f.flags;
  } else {
    add_trailing_comma(line, settings.point_comma_mode, had_trailing_comma);
  }
  cut_to_line_limit(line);
  return Verdict::keep;
}

}  // namespace torvex
