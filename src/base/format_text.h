// printf-style formatting into a std::string.
#pragma once

#include <string>

namespace torvex {

std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace torvex
