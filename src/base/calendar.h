// Day-of-year helpers and the name tables of the list's header line.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace torvex {

// Index 0..6 from Sunday; the misspelling is what the lists have always carried.
inline constexpr std::array<const char*, 7> kDayNames = {
    "Sunday", "Monday", "Thuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Index 1..12 for January..December; 0 for an invalid month.
inline constexpr std::array<const char*, 13> kMonthNames = {
    "***", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The month name of a month 1..12, "***" for any other.
const char* month_name(int month);

constexpr int64_t kSecondsPerDay = 86400;

bool is_leap_year(int year);

// One week back from a day number (1..366); lowers year when it crosses into
// the year before.
int step_back_week(int day, int& year);

// The date days calendar days after date (before it when negative), at the
// same time of day, with its weekday and day of the year. Counting dates, not
// seconds, keeps a change of summer time from moving the result to another
// day. A date the calendar does not hold is given back unchanged.
LocalTime add_days(const LocalTime& date, int days);

// The calendar days from one date to a later one (negative when it is
// earlier), times of day left aside; 0 when either date is not one the
// calendar holds.
int days_between(const LocalTime& from, const LocalTime& to);

// The year of today's date.
int current_year(Platform& platform);

}  // namespace torvex
