#include "config/flag_control_file.h"

#include "run/run_context.h"

namespace torvex {

int read_flag_control_file(RunContext&, const std::string&) { return 0; }

}  // namespace torvex
