#include "validate/point_line.h"

#include <algorithm>

#include "config/options.h"
#include "base/ascii_text.h"
#include "report/run_services.h"
#include "validate/boss_number.h"
#include "validate/flags_field.h"
#include "validate/phone_speed.h"
#include "validate/text_fields.h"
#include "platform/byte_search.h"

namespace torvex {
namespace {

// Whether the keyword is to be normalised: "BOSS" and "boss" become "Boss";
// a keyword of one character stays as it is.
bool keyword_needs_case(std::string_view keyword) {
  if (keyword.size() <= 1) return false;
  if (upper_ascii(keyword[0]) != keyword[0]) return true;
  return std::any_of(keyword.begin() + 1, keyword.end(), [](char c) { return lower_ascii(c) != c; });
}

void normalise_keyword(std::string& keyword) {
  keyword[0] = upper_ascii(keyword[0]);
  std::transform(keyword.begin() + 1, keyword.end(), keyword.begin() + 1, lower_ascii);
}

// Mode 0 or less: no trailing comma; 2: always one; other modes keep the one the line came with.
bool wants_trailing_comma(int comma_mode, bool had_comma) { return comma_mode == 2 || (comma_mode > 0 && had_comma); }

void add_trailing_comma(std::string& line, int comma_mode, bool had_comma) {
  if (wants_trailing_comma(comma_mode, had_comma)) line += ',';
}

void cut_to_line_limit(std::string& line) {
  if (line.size() > kPointLineLimit) line.resize(kPointLineLimit);
}

// The phone list entry looks into the line: it takes its own copy before the
// line is cut or rebuilt.
void keep_phone_entry(PhoneListEntry& entry) {
  if (entry.listed) entry.rest.edit();
}

// Splits a line into views of its fields, as take_field does, and notes
// whether the line stands exactly as its first seven fields joined by commas
// (no field cut, none missing); only then can an unrepaired line stay as it is.
struct FieldSplit {
  std::string_view line;
  size_t position = 0;
  bool joined = true;

  // Returns where the field begins.
  size_t next(FieldText& field, size_t width, bool comma_follows) {
    const size_t start = position;
    const size_t comma = find_byte(line, ',', position);
    const size_t end = comma == std::string_view::npos ? line.size() : comma;
    const size_t length = start < end ? end - start : 0;
    field.view(line.substr(std::min(start, line.size()), std::min(length, width)));
    if (length > width || (comma_follows && comma == std::string_view::npos)) joined = false;
    position = comma == std::string_view::npos ? line.size() : comma + 1;
    return start;
  }
};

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
  for (size_t blank = find_byte(line, ' '); blank != std::string::npos; blank = find_byte(line, ' ', blank + 1)) {
    line[blank] = '_';
  }

  // From here on the line stays as it is until it is rebuilt: the fields look into it.
  state.phone_entry.listed = false;
  PointFields& f = state.fields;
  FieldSplit split{.line = line};
  split.next(f.keyword, kKeywordWidth, true);
  split.next(f.number, kNumberWidth, true);
  const size_t system_name_start = split.next(f.system_name, kSystemNameWidth, true);
  const size_t location_start = split.next(f.location, kLocationWidth, true);
  const size_t sysop_start = split.next(f.sysop, kSysopWidth, true);
  const size_t phone_start = split.next(f.phone, kPhoneWidth, true);
  const size_t speed_start = split.next(f.speed, kSpeedWidth, false);
  const size_t flags_start = split.position;
  const std::string_view flags_in = std::string_view(line).substr(flags_start, kFlagsWidth);

  if (keyword_needs_case(f.keyword.text())) normalise_keyword(f.keyword.edit());
  const bool is_boss = f.keyword.text() == "Boss";
  if (is_boss) {
    state.boss_phone_key =
        has_phone_key(f.phone.text()) ? std::optional<int32_t>(phone_key(f.phone.text())) : std::nullopt;
  }

  std::string& rebuilt = f.rebuilt;
  // A Boss line without a system name is written as keyword and address only.
  if (is_boss && f.system_name.empty()) {
    rebuilt.assign(f.keyword.text());
    rebuilt += ',';
    rebuilt += f.number.text();
    add_trailing_comma(rebuilt, settings.boss_comma_mode, had_trailing_comma);
    line.assign(rebuilt);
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
  bool flags_changed = false;
  if (!flags_in.empty()) {
    flags_changed = check_flags_in_place(ctx, state.flags, line, flags_in, f.flags, line_number, flags_start,
                                         f.system_name.text());
  }
  const std::string_view flags_out = flags_changed ? std::string_view(f.flags) : flags_in;

  if (settings.point_keyword && f.keyword.empty()) f.keyword.set("Point");

  const FieldText* const fields[] = {&f.keyword, &f.location, &f.number, &f.system_name,
                                     &f.sysop,   &f.phone,    &f.speed};
  const bool repaired = std::any_of(std::begin(fields), std::end(fields), [](const FieldText* field) {
    return field->repaired();
  });
  if (split.joined && !repaired && !flags_changed) {
    // The line already is its fields joined by commas; what follows the speed
    // field decides whether it stays as it is.
    const std::string_view rest = std::string_view(line).substr(speed_start + f.speed.size());
    const bool same = !flags_out.empty()
                          ? line.size() - flags_start <= kFlagsWidth
                          : rest == (wants_trailing_comma(settings.point_comma_mode, had_trailing_comma) ? "," : "");
    if (same) {
      if (line.size() > kPointLineLimit) keep_phone_entry(state.phone_entry);
      cut_to_line_limit(line);
      return Verdict::keep;
    }
  }

  rebuilt.assign(f.keyword.text());
  for (const FieldText* field : {&f.number, &f.system_name, &f.location, &f.sysop, &f.phone, &f.speed}) {
    rebuilt += ',';
    rebuilt += field->text();
  }
  if (!flags_out.empty()) {
    rebuilt += ',';
    rebuilt += flags_out;
  } else {
    add_trailing_comma(rebuilt, settings.point_comma_mode, had_trailing_comma);
  }
  keep_phone_entry(state.phone_entry);
  line.assign(rebuilt);
  cut_to_line_limit(line);
  return Verdict::keep;
}

}  // namespace torvex
