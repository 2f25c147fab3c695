#include "validate/point_line.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "config/options.h"
#include "base/ascii_text.h"
#include "report/run_services.h"
#include "validate/boss_number.h"
#include "validate/control_character_check.h"
#include "validate/flags_field.h"
#include "validate/phone_speed.h"
#include "validate/suspect_characters.h"
#include "validate/text_fields.h"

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

// What one pass over the line finds: where the commas that end its first
// seven fields stand, and whether it holds a byte from 128 up. The pass also
// turns every blank into "_".
struct LineMarks {
  static constexpr size_t kFieldCommas = 7;
  // The commas found, then the line's end in place of those it lacks. A step
  // notes all of its commas while fewer than seven are noted: there is room
  // for the sixteen of one step past the sixth.
  size_t commas[kFieldCommas - 1 + 16];
  size_t comma_count = 0;  // the commas found, at most seven
  bool suspects = false;

  void note_commas(unsigned marks, size_t at) {
    if (comma_count >= kFieldCommas) return;
    for (; marks != 0; marks &= marks - 1) commas[comma_count++] = at + static_cast<size_t>(std::countr_zero(marks));
  }

  void finish(size_t line_size) {
    comma_count = std::min(comma_count, kFieldCommas);
    for (size_t k = comma_count; k < kFieldCommas; ++k) commas[k] = line_size;
  }
};

LineMarks mark_line(std::string& line) {
  LineMarks found;
  char* const data = line.data();
  const size_t size = line.size();
  size_t at = 0;
#if defined(__SSE2__)
  if (size >= 16) {
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i underscore = _mm_set1_epi8('_');
    __m128i seen = _mm_setzero_si128();
    // Sixteen bytes a step; the last step takes the line's last sixteen bytes,
    // and of its commas only those past the step before.
    for (;;) {
      const size_t step = at + 16 <= size ? at : size - 16;
      auto* const place = reinterpret_cast<__m128i*>(data + step);
      __m128i bytes = _mm_loadu_si128(place);
      seen = _mm_or_si128(seen, bytes);
      const __m128i blanks = _mm_cmpeq_epi8(bytes, blank);
      if (_mm_movemask_epi8(blanks) != 0) {
        bytes = _mm_or_si128(_mm_andnot_si128(blanks, bytes), _mm_and_si128(blanks, underscore));
        _mm_storeu_si128(place, bytes);
      }
      const auto marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)));
      found.note_commas(marks >> (at - step), at);
      at += 16;
      if (at >= size) break;
    }
    found.suspects = _mm_movemask_epi8(seen) != 0;
    found.finish(size);
    return found;
  }
#endif
  unsigned char seen = 0;
  for (; at < size; ++at) {
    const char c = data[at];
    seen |= static_cast<unsigned char>(c);
    if (c == ' ') {
      data[at] = '_';
    } else if (c == ',') {
      found.note_commas(1, at);
    }
  }
  found.suspects = seen >= kFirstSuspectCharacter;
  found.finish(size);
  return found;
}

// Splits a line into views of its fields, as take_field does, and notes
// whether the line stands exactly as its first seven fields joined by commas
// (no field cut, none of the first six without its comma); only then can an
// unrepaired line stay as it is.
struct FieldSplit {
  std::string_view line;
  const LineMarks& marks;
  size_t taken = 0;  // fields split off so far: the next one ends at commas[taken]
  size_t position = 0;
  bool joined = marks.comma_count >= 6;

  // Returns where the field begins.
  size_t next(FieldText& field, size_t width) {
    const size_t start = position;
    const size_t end = marks.commas[taken++];
    const size_t length = end - start;
    field.view(std::string_view(line.data() + start, std::min(length, width)));
    if (length > width) joined = false;
    position = end < line.size() ? end + 1 : end;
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

  if (replace_control_characters(ctx, line, line_number) == Verdict::drop) return Verdict::drop;
  size_t kept = line.size();
  while (kept > 0 && line[kept - 1] == ' ') --kept;
  if (kept < line.size()) line.erase(kept);
  // Only a line beginning with "Boss," has a boss number field to tidy.
  if (!line.empty() && lower_ascii(line[0]) == 'b') tidy_boss_number_field(ctx, line, line_number);
  const bool had_trailing_comma = !line.empty() && line.back() == ',';
  const LineMarks marks = mark_line(line);

  // From here on the line stays as it is until it is rebuilt: the fields look into it.
  state.phone_entry.listed = false;
  PointFields& f = state.fields;
  FieldSplit split{.line = line, .marks = marks};
  split.next(f.keyword, kKeywordWidth);
  split.next(f.number, kNumberWidth);
  const size_t system_name_start = split.next(f.system_name, kSystemNameWidth);
  const size_t location_start = split.next(f.location, kLocationWidth);
  const size_t sysop_start = split.next(f.sysop, kSysopWidth);
  const size_t phone_start = split.next(f.phone, kPhoneWidth);
  const size_t speed_start = split.next(f.speed, kSpeedWidth);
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

  // A line without a byte from 128 up needs the text checks only for an empty
  // system name or location, or a sysop name with fill at either end.
  const bool suspects = marks.suspects;
  if (((suspects || f.system_name.empty()) &&
       check_required_field(ctx, line, f.system_name, line_number, system_name_start, kSystemNameWidth) ==
           Verdict::drop) ||
      ((suspects || f.location.empty()) &&
       check_required_field(ctx, line, f.location, line_number, location_start, kLocationWidth) == Verdict::drop) ||
      ((suspects || !sysop_name_is_trimmed(f.sysop.text())) &&
       check_sysop_field(ctx, line, f.sysop, line_number, sysop_start, kSysopWidth) == Verdict::drop)) {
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
