#include "list/list_day.h"

#include "report/log.h"
#include "base/calendar.h"

namespace torvex {
namespace {

constexpr int kFriday = 5;

bool usable(const LocalTime& time) {
  return time.valid && time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= 31;
}

const char* day_name(int weekday) { return weekday >= 0 && weekday <= 6 ? kDayNames[static_cast<size_t>(weekday)] : "***"; }

// The header line's date shows the Friday the list is for, except in the
// modes that number by today or by the previous list.
bool dated_by_friday(int mode) { return mode != 0 && mode != 2 && mode != 3; }

}  // namespace

ListDays next_list_day(Platform& platform) {
  ListDays days;
  int64_t now = platform.now();
  days.today = platform.local_time(now);
  days.today_weekday = days.today.weekday;
  if (!usable(days.today)) {
    // No date to count from: the list is dated by the clock's zero.
    days.friday = platform.local_time(0);
    return days;
  }
  days.today_day = days.today.year_day + 1;
  int ahead = ((kFriday - days.today_weekday) % 7 + 7) % 7;
  days.friday = add_days(days.today, ahead);
  days.friday_day = days.friday.year_day + 1;
  return days;
}

int list_start_value(const ListDays& days, int mode) {
  if (mode == 2) return days.today_day;
  int start = days.friday_day;
  if (mode < 0) {
    int year = days.friday.year;
    for (int week = 0; week < -mode; ++week) start = step_back_week(start, year);
  }
  return start;
}

std::string list_header_line(const ListDays& days, int mode, const std::string& list_name,
                             const std::string& day_number_text) {
  LocalTime date = days.today;
  if (dated_by_friday(mode)) {
    int weeks_back = mode < 0 ? -mode : 0;
    date = add_days(days.friday, -7 * weeks_back);
  }
  return format_text(";A %s for %s %d-%s-%d -- Day number %s : ", list_name.c_str(), day_name(date.weekday),
                     date.day, month_name(date.month), date.year, day_number_text.c_str());
}

}  // namespace torvex
