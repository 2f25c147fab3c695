#include "diff/difference_file.h"

#include "run/run_context.h"

namespace torvex {

void write_difference_file(RunContext&) {}

}  // namespace torvex
