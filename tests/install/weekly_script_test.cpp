// The sample weekly script of examples/weekly/ on a copy of the demo region.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(TORVEX_SOURCE_DIR) / "examples";

// The demo region as a keeper would set it up: its files, last week's list
// and the magic file in out/.
void copy_region(const TempDir& dir) {
  fs::create_directories(dir.path() / "region/out");
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "run-demo.sh" && name != "TORVEX.LOG") {
      fs::copy_file(entry.path(), dir.path() / "region" / name);
    }
  }
  for (const auto& entry : fs::directory_iterator(kExamples / "seed")) {
    fs::copy_file(entry.path(), dir.path() / "region/out" / entry.path().filename());
  }
}

int run_weekly(const TempDir& dir) {
  return shell_status("TORVEX='" TORVEX_BINARY "' sh '" + (kExamples / "weekly/torvex-weekly.sh").string() + "' '" +
                      dir.file("region") + "' </dev/null >'" + dir.file("console") + "' 2>&1");
}

// The magic file's target of a magic name, as the run wrote it.
std::string magic_target(const std::string& magic, const std::string& name) {
  size_t at = magic.find("\n" + name + " ");
  if (at == std::string::npos) return "";
  at += name.size() + 2;
  return magic.substr(at, magic.find('\r', at) - at);
}

TEST(WeeklyScript, PacksListAndDifferenceFileUnderTheMagicNames) {
  if (shell_status("command -v zip >/dev/null") != 0) GTEST_SKIP() << "zip is not installed";
  TempDir dir;
  copy_region(dir);
  ASSERT_EQ(run_weekly(dir), 0) << dir.read("console");

  std::string magic = dir.read("region/out/MAGIC.CFG");
  for (const char* name : {"PNTLIST", "PNTDIFF"}) {
    std::string archive = magic_target(magic, name);  // out/PNTLIST.Z59
    ASSERT_EQ(archive.rfind(std::string("out/") + name + ".Z", 0), 0u) << magic;
    std::string bytes = dir.read("region/" + archive);
    EXPECT_EQ(bytes.rfind("PK\x03\x04", 0), 0u) << archive << " is no zip archive\n" << dir.read("console");
    // The archive holds the list of the same day number: PNTLIST.359 in PNTLIST.Z59.
    std::string stored = std::string(name) + ".";
    size_t at = bytes.find(stored);
    ASSERT_NE(at, std::string::npos) << archive;
    EXPECT_EQ(bytes.substr(at + stored.size() + 1, 2), archive.substr(archive.size() - 2)) << archive;
    EXPECT_NE(dir.read("console").find(" into " + archive + "\n"), std::string::npos) << dir.read("console");
  }
  EXPECT_NE(dir.read("region/TORVEX.LOG").find("TORVEX completed"), std::string::npos);
}

// A failed run stops the script before anything is packed, with the status in
// its message; a question nobody can answer ends the run at once.
TEST(WeeklyScript, StopsWithTheExitStatusOfAFailedRun) {
  struct Case {
    const char* name;
    const char* config_addition;  // appended to TORVEX.CFG
    bool remove_nodelist;
    int status;
  } cases[] = {
      {"unknown option", "w=1\r\n", false, 24},
      {"nodelist missing, the question answered by the closed input", "", true, 97},
  };
  for (const Case& c : cases) {
    TempDir dir;
    copy_region(dir);
    {
      std::ofstream config(dir.file("region/TORVEX.CFG"), std::ios::binary | std::ios::app);
      config << c.config_addition;
    }
    if (c.remove_nodelist) fs::remove(dir.path() / "region/REGION28.351");
    EXPECT_EQ(run_weekly(dir), c.status) << c.name << "\n" << dir.read("console");
    std::string console = dir.read("console");
    EXPECT_NE(console.find("torvex-weekly: TORVEX ended with exit status " + std::to_string(c.status)),
              std::string::npos)
        << c.name << "\n" << console;
    EXPECT_EQ(console.find("packed"), std::string::npos) << c.name << "\n" << console;
  }
}

// cron starts a job with PATH=/usr/bin:/bin, which misses torvex after an
// install under /usr/local; the crontab line's own PATH must hold the program's
// directory for both ways of installing it, and the script's directory.
TEST(WeeklyScript, CrontabFindsTheProgramInstalledEitherWay) {
  std::ifstream in(kExamples / "weekly/crontab", std::ios::binary);
  std::string path;
  std::string job;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("PATH=", 0) == 0) path = ":" + line.substr(5) + ":";
    if (!line.empty() && line[0] != '#' && line.find("torvex-weekly.sh") != std::string::npos) job = line;
  }
  ASSERT_NE(job, "") << "no job line in the crontab";
  for (const char* directory : {"/usr/bin", "/usr/local/bin"}) {
    EXPECT_NE(path.find(std::string(":") + directory + ":"), std::string::npos) << directory << " in PATH" << path;
  }
  size_t script = job.find("/torvex-weekly.sh");
  size_t start = job.rfind(' ', script) + 1;
  EXPECT_NE(path.find(":" + job.substr(start, script - start) + ":"), std::string::npos) << job;
}

}  // namespace
}  // namespace torvex::testing
