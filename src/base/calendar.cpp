#include "base/calendar.h"

#include "platform/platform.h"

namespace torvex {

const char* month_name(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[static_cast<size_t>(month)] : kMonthNames[0];
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int step_back_week(int day, int& year) {
  if (day >= 8) return day - 7;
  --year;
  return is_leap_year(year) ? day + 359 : day + 358;
}

int current_year(Platform& platform) { return platform.local_time(platform.now()).year; }

}  // namespace torvex
