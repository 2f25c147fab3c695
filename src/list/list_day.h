// The dates a new list is numbered and dated by: today and the coming Friday.
#pragma once

#include <cstdint>
#include <string>

#include "base/calendar.h"
#include "platform/platform.h"

namespace torvex {

struct ListDays {
  int today_day = 0;      // day of the year of today, 1 for 1 January; 0 when the clock is unusable
  int today_weekday = 0;  // 0 = Sunday
  int friday_day = 0;     // day of the year of the coming Friday (today on a Friday)
  LocalTime today;        // today's date as the clock gives it
  LocalTime friday;       // the date of the coming Friday at the current time of day
};

// Reads the clock: today's day number and weekday, and the date and day
// number of the coming Friday, found by counting calendar days from today.
ListDays next_list_day(Platform& platform);

// The value a new list's number starts from: today's day number for mode 2,
// the Friday's for the others, and for a mode -n the day number of the
// Friday n weeks before the coming one.
int list_start_value(const ListDays& days, int mode);

// The header line up to its checksum: the list name, the date the list is
// for (the Friday of modes 1 and -n, today otherwise) and the day number
// given by the extension without its dot.
std::string list_header_line(const ListDays& days, int mode, const std::string& list_name,
                             const std::string& day_number_text);

}  // namespace torvex
