// The difference file in the nodelist difference format.
#pragma once

namespace torvex {

struct RunContext;

void write_difference_file(RunContext& ctx);

}  // namespace torvex
