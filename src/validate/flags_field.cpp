#include "validate/flags_field.h"

#include "run/run_context.h"

namespace torvex {

void check_flags_field(RunContext&, const std::string&, std::string&, long, size_t, const std::string&) {}

}  // namespace torvex
