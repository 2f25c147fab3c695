// A fatal problem unwinds to the program entry as this exception; the entry
// returns the code as the exit status. The messages and the closing of the
// log have happened before it is thrown.
#pragma once

namespace torvex {

struct FatalExit {
  int code;
};

}  // namespace torvex
