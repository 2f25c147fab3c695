// Whole runs that reach the nodelist check.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// Runs the program over an empty segment, with and without a nodelist, and checks whether the
// nodelist check stops the run or lets it go on. Each row gives the arguments, the nodelist text
// and the operator's keys, together with the status, log lines and prompt expected from them.
// Where status 0 is expected, the list is read through written_list() as well.
struct RunCase {
  const char* what;
  std::vector<std::string> arguments;
  std::string nodelist;  // written as NODELIST.122 when not empty
  std::vector<int> keys;
  int status;
  std::vector<std::string> log_lines;  // lines the log must hold, in this order
  bool asked;                          // the Continue prompt was shown
  bool checked_line;                   // the list names the nodelist it was checked against
};

// The text of the list the run wrote, found by its base name.
std::string written_list(const TempDir& dir) {
  // Only the base name is compared, because the extension changes with the date. The first match
  // will do, as each run has a fresh directory; without one the empty text fails the caller's
  // check for the ;S line.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.rfind("P28-LIST.", 0) == 0) return dir.read(name);
  }
  return "";
}

// With no nodelist the operator decides: y goes on to status 0, n ends with 97. An empty line
// inside it ends the run with 14 and no question. In the readable one, the Zone, Host and ,1 lines
// make the 3 nodes.
TEST(NodelistRun, CheckInAWholeRun) {
  const RunCase cases[] = {
      {"missing nodelist, operator goes on", {"n=NODELIST.122"}, "", {'y'}, 0,
       {"# Checking for bossless points against NODELIST.122", "! Can't find NODELIST.122"}, true, false},
      {"missing nodelist, operator stops", {"n=NODELIST.122"}, "", {'n'}, 97,
       {"! Can't find NODELIST.122", "? User abort or timeout.", "? Torvex aborted."}, true, false},
      {"nodelist with an empty line", {"n=NODELIST.122"}, "Zone,2\r\n\r\n", {}, 14,
       {"? Error reading nodelist segment: NODELIST.122", "? Torvex aborted."}, false, false},
      {"readable nodelist", {"n=NODELIST.122"}, ";A\r\nZone,2\r\nHost,280\r\n,1\r\n\x1A", {}, 0,
       {"# 3 nodes and 0 bosses read.", "# 0 bosses not found, 0 hold, 0 down."}, false, true},
      {"check switched off by -n", {"-n"}, "", {}, 0, {"# TORVEX completed, elapsed time: 0:00:00"}, false, false},
      {"check switched off by !", {"!", "n=NODELIST.122"}, ";A\r\nZone,2\r\n", {}, 0,
       {"# TORVEX completed, elapsed time: 0:00:00"}, false, false},
  };
  for (const RunCase& c : cases) {
    FakePlatform platform;
    TempDir dir;
    dir.write("SEG.LST", "");
    // An empty text leaves the file out, which is how the nodelist comes to be missing.
    if (!c.nodelist.empty()) dir.write("NODELIST.122", c.nodelist);
    platform.keys.assign(c.keys.begin(), c.keys.end());
    std::vector<std::string> arguments = {"l", "-a", "i=SEG.LST"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(run_in(dir, platform, arguments), c.status) << c.what;

    std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
    size_t at = 0;
    for (const std::string& line : c.log_lines) {
      size_t found = log.find(line + "\r\n", at);
      EXPECT_NE(found, std::string::npos) << c.what << ": " << line << "\n" << log;
      // Searching on from behind this line enforces the order, while other lines may stand
      // between.
      if (found != std::string::npos) at = found + line.size();
    }
    bool asked = platform.console.find("Continue without bossless point check? (Y/N) ") != std::string::npos;
    EXPECT_EQ(asked, c.asked) << c.what;
    if (c.status == 0) {
      std::string list = written_list(dir);
      EXPECT_NE(list.find(";S Created by TORVEX"), std::string::npos) << c.what;
      bool checked = list.find(";S Checked against nodelist : NODELIST.122\r\n") != std::string::npos;
      EXPECT_EQ(checked, c.checked_line) << c.what;
    }
    // The ! wins over n= even though NODELIST.122 exists.
    if (c.arguments[0] == "-n" || c.arguments[0] == "!") {
      EXPECT_EQ(log.find("Checking for bossless points"), std::string::npos) << c.what;
    }
  }
}

}  // namespace
}  // namespace torvex::testing
