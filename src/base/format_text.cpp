#include "base/format_text.h"

#include <cstdarg>
#include <cstdio>

namespace torvex {

std::string format_text(const char* format, ...) {
  // Nearly every text is a message line: formatted once into room on the
  // stack, and only a longer one formatted again at its length.
  char room[256];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(room, sizeof room, format, copy);
  va_end(copy);
  std::string result;
  if (length > 0 && static_cast<size_t>(length) < sizeof room) {
    result.assign(room, static_cast<size_t>(length));
  } else if (length > 0) {
    result.resize(static_cast<size_t>(length));
    std::vsnprintf(result.data(), result.size() + 1, format, args);
  }
  va_end(args);
  return result;
}

}  // namespace torvex
