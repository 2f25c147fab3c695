// The configuration file "TORVEX.CFG" and the usage text.
#pragma once

#include <string>

namespace torvex {

struct RunServices;

inline constexpr const char* kConfigFileName = "TORVEX.CFG";
constexpr size_t kConfigLineSize = 255;

// Applies every line of the configuration file. 0 when there is none or all
// lines applied; else the failing line's number, negative for an environment failure.
// line_buffer keeps the failing line.
int load_config_file(RunServices& ctx, std::string& line_buffer, size_t size);

void show_usage(RunServices& ctx);

}  // namespace torvex
