#include "nodelist/bossless_check.h"

#include "run/run_context.h"

namespace torvex {

void check_bossless_points(RunContext&) {}

int read_nodelist(RunContext&, const std::string&) { return -1; }

}  // namespace torvex
