// One run at a time per output directory: two runs writing the same list
// would rotate the same ".BAK" files under each other.
#pragma once

namespace torvex {

struct RunContext;

// Locks the directory of the output list for the rest of the run. When
// another run holds it, the run ends at once with problem 61. A directory
// that cannot be opened is not locked and the run goes on.
void lock_output_directory(RunContext& ctx);

}  // namespace torvex
