#include "support/run_binary.h"

#include <cstdlib>

namespace torvex::testing {

int shell_status(const std::string& command) {
  int status = std::system(command.c_str());
  return (status >> 8) & 0xFF;
}

int run_binary(const TempDir& dir, const std::string& arguments) {
  return shell_status("cd '" + dir.path().string() + "' && '" TORVEX_BINARY "' " + arguments + " </dev/null >out 2>&1");
}

}  // namespace torvex::testing
