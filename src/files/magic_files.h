// The magic file update: magic names are pointed at the new list and difference file.
#pragma once

namespace torvex {

struct RunContext;

void update_magic_files(RunContext& ctx);

}  // namespace torvex
