#include "support/run_binary.h"

#include <cstdlib>

namespace torvex::testing {

int shell_status(const std::string& command) {
  int status = std::system(command.c_str());
  return (status >> 8) & 0xFF;
}

namespace {

int run_in_shell(const TempDir& dir, const std::string& prefix, const std::string& arguments) {
  return shell_status("cd '" + dir.path().string() + "' && " + prefix + "'" TORVEX_BINARY "' " + arguments +
                      " </dev/null >out 2>&1");
}

}  // namespace

int run_binary(const TempDir& dir, const std::string& arguments) { return run_in_shell(dir, "", arguments); }

int run_binary_within(const TempDir& dir, const std::string& arguments, int seconds) {
  // timeout gives 124 when the limit stopped the program; -k ends one that
  // ignores the first signal.
  return run_in_shell(dir, "timeout -k 2 " + std::to_string(seconds) + " ", arguments);
}

}  // namespace torvex::testing
