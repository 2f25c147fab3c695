/*
 * Sends each message through one replacement of control characters, so console and log file get
 * the same text. The file in ctx.log is open exactly while its pointer is set: open_log_file fills
 * it, close_log_file empties it, and log_message writes there only in between.
 */
#include "report/log.h"

#include "base/control_characters.h"
#include "report/run_services.h"

namespace torvex {

void log_stamp(RunServices& ctx, TextFile& file, int level) {
  const int64_t second = ctx.platform.now();
  // The test for an empty text forces the first conversion whatever second the clock gives.
  if (second != ctx.log.stamp_second || ctx.log.stamp_time.empty()) {
    LocalTime time = ctx.platform.local_time(second);
    ctx.log.stamp_time = format_text("%2d:%02d:%02d  ", time.hour, time.minute, time.second);
    ctx.log.stamp_second = second;
  }
  const char mark = level >= 0 && static_cast<size_t>(level) < kLevelMarks.size() ? kLevelMarks[level] : ' ';
  // The mark, a blank and the time in one write; a time too long for the room is written apart.
  char stamp[16] = {mark, ' '};
  const std::string& time = ctx.log.stamp_time;
  // A stamp such as "12:34:56  " has 10 characters and fits the 14 left after mark and blank.
  if (time.size() <= sizeof stamp - 2) {
    time.copy(stamp + 2, time.size());
    file.write(std::string_view(stamp, time.size() + 2));
  } else {
    file.write(std::string_view(stamp, 2));
    file.write(time);
  }
}

void log_message(RunServices& ctx, std::string_view text, int level) {
  const std::string_view shown = shown_text(text, ctx.log.shown_message, true);
  ctx.platform.console_write(shown);
  if (ctx.log.file) {
    // A negative level writes the text without a stamp, as for the continuation of a line.
    if (level >= 0) log_stamp(ctx, *ctx.log.file, level);
    ctx.log.file->write(shown);
  }
}

bool open_log_file(RunServices& ctx) {
  OpenMode mode = ctx.settings.log_mode == 2 ? OpenMode::write : OpenMode::append;
  ctx.log.file = TextFile::open(ctx.platform, ctx.settings.log_file_name, mode);
  return ctx.log.file != nullptr;
}

void close_log_file(RunServices& ctx) {
  if (ctx.log.file) {
    ctx.log.file->close();
    ctx.log.file.reset();
  }
}

}  // namespace torvex
