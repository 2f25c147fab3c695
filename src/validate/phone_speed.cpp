#include "validate/phone_speed.h"

#include <algorithm>
#include <array>

#include "config/options.h"
#include "report/report.h"
#include "base/ascii_text.h"
#include "report/run_services.h"
#include "validate/point_line.h"
#include "platform/byte_search.h"

namespace torvex {
namespace {

// A phone key is made of the last nine digits of a number.
constexpr size_t kKeyDigits = 9;

// Digits, the dialling signs "*" and "#", the tone letters A to D (either
// case) and "-" make a phone number; a table answers for every byte at once.
constexpr std::array<bool, 256> kPhoneCharacters = [] {
  std::array<bool, 256> table{};
  for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c : std::string_view("-*#ABCDabcd")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool is_phone_character(char c) { return kPhoneCharacters[static_cast<unsigned char>(c)]; }

// The digits a phone key is made of, as text: the last nine digits of the number.
std::string key_digits(std::string_view phone) {
  std::string digits;
  for (char c : phone) {
    if (is_digit(c)) digits += c;
  }
  if (digits.size() > kKeyDigits) digits.erase(0, digits.size() - kKeyDigits);
  return digits;
}

int column_of(size_t field_start, size_t index) { return static_cast<int>(field_start + index + 1); }

// The repairs of a faulty phone or speed field and their reports.
void unpublish_faulty_phone(RunServices& ctx, const std::string& line, FieldText& phone_field, long line_number,
                            int caret_column) {
  report_problem(ctx, {.code = Problem::phone_error,
                       .line_number = line_number,
                       .detail = phone_field.text(),
                       .echo_line = line,
                       .caret_column = caret_column});
  phone_field.set(kUnpublished);
}

// The speed at slot of the list's first count slots, or the default when the list is empty.
void replace_faulty_speed(RunServices& ctx, const std::string& line, FieldText& speed_field, long line_number,
                          int caret_column, size_t slot, size_t count) {
  std::string_view replacement;
  if (count > 0) replacement = ctx.settings.speed_list[slot];
  if (replacement.empty()) replacement = kDefaultSpeed;
  speed_field.set(replacement.substr(0, kSpeedWidth));
  report_problem(ctx, {.code = Problem::speed_error,
                       .line_number = line_number,
                       .detail = speed_field.text(),
                       .echo_line = line,
                       .caret_column = caret_column});
}

}  // namespace

bool has_phone_key(std::string_view phone) { return std::any_of(phone.begin(), phone.end(), is_digit); }

bool check_phone_field(RunServices& ctx, const std::optional<int32_t>& boss_key, PhoneListEntry& entry,
                       const std::string& line, FieldText& phone_field, long line_number, size_t field_start,
                       bool is_boss, uint16_t boss_zone, uint16_t boss_net, uint16_t boss_node) {
  const Settings& settings = ctx.settings;
  const std::string_view phone = phone_field.text();
  // Most numbers differ from the mark in length or in the first character.
  if (phone.size() == kUnpublished.size() && phone[0] == kUnpublished[0]) {
    if (phone == kUnpublished) return true;
    if (equals_ignoring_case(phone, kUnpublished)) {
      phone_field.set(kUnpublished);
      return true;
    }
  }
  if (settings.unpublish_all) {
    phone_field.set(kUnpublished);
    return true;
  }

  const auto fault = std::find_if_not(phone.begin(), phone.end(), is_phone_character);
  if (phone.empty() || fault != phone.end()) {
    unpublish_faulty_phone(ctx, line, phone_field, line_number,
                           column_of(field_start, static_cast<size_t>(fault - phone.begin())));
    return true;
  }

  // A boss's own number is published as it stands.
  if (is_boss) return false;

  // A number without digits matches neither the boss nor the exclude list;
  // without a boss rule or an exclude list the key is not needed at all.
  const bool key_compared = (settings.boss_phone_rule != 0 && boss_key) || !settings.phone_exclude_list.empty();
  if (key_compared && has_phone_key(phone)) {
    const int32_t key = phone_key(phone);
    const bool same_as_boss = settings.boss_phone_rule != 0 && boss_key && *boss_key == key;
    const bool excluded = !same_as_boss && std::find(settings.phone_exclude_list.begin(),
                                                     settings.phone_exclude_list.end(),
                                                     key) != settings.phone_exclude_list.end();
    if (same_as_boss || excluded) {
      // A negative boss phone rule hides the boss's number silently.
      if (excluded || settings.boss_phone_rule > 0) {
        const std::string digits = key_digits(phone);
        report_problem(ctx, {.code = excluded ? Problem::phone_excluded : Problem::phone_same_as_boss,
                             .line_number = line_number,
                             .detail = digits,
                             .echo_line = line,
                             .caret_column = column_of(field_start, 0)});
      }
      phone_field.set(kUnpublished);
      return true;
    }
  }

  if (settings.phone_file_mode >= 0) {
    // The phone list takes the line as it came in, from the point number on.
    const size_t comma = find_byte(line, ',');
    entry.listed = true;
    entry.boss_zone = boss_zone;
    entry.boss_net = boss_net;
    entry.boss_node = boss_node;
    entry.rest.view(comma == std::string::npos ? std::string_view() : std::string_view(line).substr(comma + 1));
  }
  return false;
}

void check_speed_field(RunServices& ctx, const std::string& line, FieldText& speed_field, long line_number,
                       size_t field_start, bool unpublished) {
  const std::string_view speed = speed_field.text();
  const auto& slots = ctx.settings.speed_list;
  // The list ends at its first empty slot; without a list any digits will do.
  size_t count = 0;
  size_t fault = 0;
  if (slots[0].empty()) {
    const auto bad = std::find_if_not(speed.begin(), speed.end(), is_digit);
    if (bad == speed.end()) return;
    fault = static_cast<size_t>(bad - speed.begin());
  } else {
    for (; count < slots.size() && !slots[count].empty(); ++count) {
      if (slots[count] == speed) return;
    }
  }

  // The first speed is the default of unpublished points, the second of published ones.
  replace_faulty_speed(ctx, line, speed_field, line_number, column_of(field_start, fault),
                       (unpublished || count == 1) ? 0 : 1, count);
}

}  // namespace torvex
