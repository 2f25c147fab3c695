#include "validate/point_line.h"

#include "run/run_context.h"

namespace torvex {

Verdict validate_point_line(RunContext&, std::string&, long, uint16_t, uint16_t, uint16_t) { return Verdict::keep; }

}  // namespace torvex
