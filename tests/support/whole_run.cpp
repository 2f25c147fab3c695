/*
 * Calls the program's entry point inside the test process, from the test directory, and strips
 * time stamps from log text so that runs can be compared.
 */
#include "support/whole_run.h"

#include "run/run_driver.h"

namespace torvex::testing {

int run_in(const TempDir& dir, FakePlatform& platform, const std::vector<std::string>& arguments) {
  // Lives until run_torvex has returned, so relative paths resolve in dir.
  ScopedWorkingDirectory inside(dir.path());
  std::vector<std::string> args = {"torvex"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return run_torvex(platform, args);
}

std::string strip_log_stamps(const std::string& log) {
  // A stamp is a mark, a blank, "%2d:%02d:%02d" and two blanks: 12 characters.
  std::string result;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    // The size test comes first, since the indexes up to 11 need 12 characters; shorter lines pass
    // unchanged.
    if (line.size() >= 12 && line[1] == ' ' && line[4] == ':' && line[7] == ':' && line[10] == ' ' &&
        line[11] == ' ') {
      line = line.substr(0, 1) + " " + line.substr(12);
    }
    result += line;
    if (end < log.size()) result += '\n';
    start = end + 1;
  }
  return result;
}

}  // namespace torvex::testing
