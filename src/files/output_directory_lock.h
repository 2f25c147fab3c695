// One run at a time per output directory: two runs writing the same list
// would rotate the same ".BAK" files under each other.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace torvex {

struct RunServices;

// Locks the directory of the output list; the lock is held while the result
// lives. When another run holds it, the run ends at once with problem 61. A
// directory that cannot be opened is not locked (nullptr) and the run goes on.
std::unique_ptr<DirectoryLock> lock_output_directory(RunServices& ctx);

}  // namespace torvex
