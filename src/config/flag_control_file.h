// The flag control file: flag lists and rules, one keyword per line.
#pragma once

#include <string>

namespace torvex {

struct RunServices;

// Reads the named file into the flag tables; ends the run with problem 22
// when it cannot be opened. Returns 0.
int read_flag_control_file(RunServices& ctx, const std::string& name);

}  // namespace torvex
