// Console and log output: every progress and problem message goes through
// log_message, which prints it and, while a log file is open, writes it there
// behind a time stamp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/format_text.h"
#include "platform/text_file.h"

namespace torvex {

struct RunServices;

// Levels of log lines and their marks.
constexpr int kLevelInfo = 0;     // '#': progress and information
constexpr int kLevelNotable = 1;  // '!': notable findings
constexpr int kLevelProblem = 2;  // '?': problem reports
inline constexpr std::string_view kLevelMarks = "#!?$*:+-%~=";

// The size of the shared message buffer and of the report texts.
constexpr size_t kMessageSize = 256;

struct LogState {
  std::unique_ptr<TextFile> file;  // open while logging
  std::string message_buffer;      // shared text that stages format messages into
  // The time of day of the last stamp ("%2d:%02d:%02d  ") and the second it
  // is for: the many messages of one second share one conversion.
  int64_t stamp_second = -1;
  std::string stamp_time;
  // The lines of a problem report are put together here, its room kept
  // from one report to the next.
  std::string report_line;
  // A message holding control characters is shown from here, each as "?".
  std::string shown_message;
};

// Prints text on the console and, when the log is open, writes the stamp
// (level 0 or more) and the text into it. The text carries its own line end;
// any other control character in it (from an input file) is shown as "?".
void log_message(RunServices& ctx, std::string_view text, int level);

// Writes "%c %2d:%02d:%02d  " with the level's mark and the time of day.
void log_stamp(RunServices& ctx, TextFile& file, int level);

// Opens the log file as the log mode says (2 new file, else append); false when it fails.
bool open_log_file(RunServices& ctx);
// Closes the log file when it is open.
void close_log_file(RunServices& ctx);

}  // namespace torvex
