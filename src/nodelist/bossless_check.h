// The bossless point check: every boss is looked up in the nodelist.
#pragma once

#include <string>

namespace torvex {

struct RunContext;

void check_bossless_points(RunContext& ctx);

// Reads the nodelist and sets the status bits; the number of bosses found,
// or -1 when the file cannot be opened.
int read_nodelist(RunContext& ctx, const std::string& name);

}  // namespace torvex
