// The configuration file "TORVEX.CFG" and the usage text.
#pragma once

#include <optional>
#include <string>

#include "config/options.h"

namespace torvex {

struct RunServices;

inline constexpr const char* kConfigFileName = "TORVEX.CFG";
constexpr size_t kConfigLineSize = 255;

// Applies every line of the configuration file up to the first that fails;
// nothing when there is no file or every line applied. line_buffer keeps the
// failing line.
std::optional<OptionFailure> load_config_file(RunServices& ctx, std::string& line_buffer, size_t size);

void show_usage(RunServices& ctx);

}  // namespace torvex
