/*
 * Passes the arguments, program name included, to run_torvex and exits with its result.
 */
#include <string>
#include <vector>

#include "platform/posix_platform.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  torvex::PosixPlatform platform;
  std::vector<std::string> args(argv, argv + argc);
  return torvex::run_torvex(platform, args);
}
