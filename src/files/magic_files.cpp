#include "files/magic_files.h"

#include "run/run_context.h"

namespace torvex {

void update_magic_files(RunContext&) {}

}  // namespace torvex
