/*
 * Does the date arithmetic on LocalTime values by turning them into std::chrono day counts and
 * back, which leaves month lengths and leap years to the library. Dates that do not exist raise no
 * error: add_days hands them back unchanged and days_between gives 0.
 */
#include "base/calendar.h"

#include <chrono>
#include <optional>

#include "platform/platform.h"

namespace torvex {

const char* month_name(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[static_cast<size_t>(month)] : kMonthNames[0];
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Takes and returns a day of the year counted from 1, and lowers year only when the week crosses
// New Year: day 3 of 2025 becomes 3 + 359 = 362 of 2024, a leap year.
int step_back_week(int day, int& year) {
  if (day >= 8) return day - 7;
  --year;
  return is_leap_year(year) ? day + 359 : day + 358;
}

LocalTime add_days(const LocalTime& date, int days) {
  namespace chrono = std::chrono;
  // The ranges are tested before the casts, as chrono's month and day hold only small unsigned
  // values; ok() then catches dates such as 30 February.
  if (!date.valid || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return date;
  const chrono::year_month_day start{chrono::year{date.year}, chrono::month{static_cast<unsigned>(date.month)},
                                     chrono::day{static_cast<unsigned>(date.day)}};
  if (!start.ok()) return date;
  const chrono::sys_days moved = chrono::sys_days{start} + chrono::days{days};
  const chrono::year_month_day end{moved};
  const chrono::sys_days new_year{end.year() / chrono::January / 1};
  // Starts from a copy so that the fields not set below, such as the time of day, are kept.
  LocalTime result = date;
  result.year = static_cast<int>(end.year());
  result.month = static_cast<int>(static_cast<unsigned>(end.month()));
  result.day = static_cast<int>(static_cast<unsigned>(end.day()));
  result.weekday = static_cast<int>(chrono::weekday{moved}.c_encoding());
  // Counted from 0, so 1 January gives 0.
  result.year_day = static_cast<int>((moved - new_year).count());
  return result;
}

namespace {

std::optional<std::chrono::sys_days> calendar_date(const LocalTime& date) {
  namespace chrono = std::chrono;
  if (!date.valid || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
  const chrono::year_month_day ymd{chrono::year{date.year}, chrono::month{static_cast<unsigned>(date.month)},
                                   chrono::day{static_cast<unsigned>(date.day)}};
  if (!ymd.ok()) return std::nullopt;
  return chrono::sys_days{ymd};
}

}  // namespace

// Negative when to is the earlier date; a result of 0 can mean the same day or an unusable date.
int days_between(const LocalTime& from, const LocalTime& to) {
  std::optional<std::chrono::sys_days> start = calendar_date(from);
  std::optional<std::chrono::sys_days> end = calendar_date(to);
  if (!start || !end) return 0;
  return static_cast<int>((*end - *start).count());
}

int current_year(Platform& platform) { return platform.local_time(platform.now()).year; }

}  // namespace torvex
