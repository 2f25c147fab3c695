// The sample weekly script of examples/weekly/ on a copy of the demo region.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/list_bytes.h"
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

// Runs the script on the region; environment holds assignments put before it
// (KEEP=3), program the TORVEX it runs.
int run_weekly(const TempDir& dir, const std::string& environment = "", const std::string& program = TORVEX_BINARY) {
  return shell_status(environment + " TORVEX='" + program + "' sh '" + (kExamples / "weekly/torvex-weekly.sh").string() +
                      "' '" + dir.file("region") + "' </dev/null >'" + dir.file("console") + "' 2>&1");
}

// A stand-in for TORVEX: a shell script in dir that runs the commands (in the
// region directory, "$@" the items) and ends with their status.
std::string stand_in(const TempDir& dir, const std::string& name, const std::string& commands) {
  dir.write(name, "#!/bin/sh\n" + commands + "\n");
  fs::permissions(dir.path() / name, fs::perms::owner_all);
  return dir.file(name);
}

// The names of the files in the region's out/ directory, sorted.
std::set<std::string> out_files(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path() / "region/out")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + " ";
  return text;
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

// When the log cannot tell which files the run wrote (a full disk kept its
// last lines back), the script finds them in the directory, newer than the
// run's start; with no new list, or no new difference file where one is due,
// it stops with status 1 before anything is packed.
TEST(WeeklyScript, FindsTheNewFilesWithoutTheLogAndStopsWithoutThem) {
  if (shell_status("command -v zip >/dev/null") != 0) GTEST_SKIP() << "zip is not installed";
  // The log's part of last week's run, naming last week's files.
  const std::string last_week =
      "\r\n----------  25-Dec-2026, TORVEX v 1.07 beta 2007.08.02\r\n"
      "#  6:30:00  Writing output to out/PNTLIST.000\r\n"
      "#  6:30:01  Creating difference file out/PNTDIFF.000\r\n"
      "#  6:30:01  TORVEX completed, elapsed time: 0:00:01\r\n";
  const std::string run = "'" TORVEX_BINARY "' \"$@\"";
  struct Case {
    const char* name;
    std::string commands;           // of the stand-in for TORVEX
    const char* config_addition;    // appended to TORVEX.CFG
    bool first_week;                // no list of last week in out/
    int status;
    std::vector<std::string> packed;  // the archives made, in out/
    const char* message;
  } cases[] = {
      {"the log kept back this run's part", "cp TORVEX.LOG log.was && " + run + "; s=$?; mv log.was TORVEX.LOG; exit $s",
       "", false, 0, {"PNTLIST.Z08", "PNTDIFF.Z08"}, "packed out/PNTLIST.008 into out/PNTLIST.Z08"},
      {"the log lost its last lines", run + "; s=$?; sed -i '/Writing output to/,$d' TORVEX.LOG; exit $s", "", false, 0,
       {"PNTLIST.Z08", "PNTDIFF.Z08"}, "packed out/PNTDIFF.008 into out/PNTDIFF.Z08"},
      {"no list written", "exit 0", "", false, 1, {}, "torvex-weekly: no new list out/PNTLIST.nnn from this run"},
      {"no difference file written", run + "; s=$?; rm out/PNTDIFF.008; exit $s", "", false, 1, {},
       "torvex-weekly: no new difference file out/PNTDIFF.nnn from this run"},
      {"the first week: no list to make a difference file from", run, "", true, 0, {"PNTLIST.Z08"},
       "packed out/PNTLIST.008"},
      {"no difference file asked for", run, "-d\r\n", false, 0, {"PNTLIST.Z08"}, "packed out/PNTLIST.008"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    copy_region(dir);
    dir.write("region/TORVEX.LOG", last_week);
    {
      std::ofstream config(dir.file("region/TORVEX.CFG"), std::ios::binary | std::ios::app);
      config << c.config_addition;
    }
    // Last week's files are a week old.
    for (const char* name : {"region/out/PNTLIST.000", "region/out/MAGIC.CFG"}) {
      dir.set_mtime(name, static_cast<int64_t>(std::time(nullptr)) - 7 * 86400);
    }
    if (c.first_week) fs::remove(dir.path() / "region/out/PNTLIST.000");
    std::set<std::string> before = out_files(dir);
    ASSERT_EQ(run_weekly(dir, "", stand_in(dir, "torvex-stand-in", c.commands)), c.status) << dir.read("console");
    std::string console = dir.read("console");
    EXPECT_NE(console.find(c.message), std::string::npos) << console;
    for (const std::string& archive : c.packed) {
      EXPECT_EQ(dir.read("region/out/" + archive).rfind("PK\x03\x04", 0), 0u) << archive << "\n" << console;
    }
    size_t archives = 0;
    for (const std::string& name : out_files(dir)) {
      if (name.find(".Z") != std::string::npos) ++archives;
    }
    EXPECT_EQ(archives, c.packed.size()) << joined(out_files(dir)) << "\n" << console;
    EXPECT_EQ(console.find("PNTLIST.000 into"), std::string::npos) << console;
  }
}

// The log is read in one pass: a run of 11 MB in the log (a first run on a
// large region reports many lines) takes no longer than a short one would,
// give or take the machine.
TEST(WeeklyScript, ReadsALargeLogInOnePass) {
  if (shell_status("command -v zip >/dev/null") != 0) GTEST_SKIP() << "zip is not installed";
  TempDir dir;
  copy_region(dir);
  std::string log =
      "\r\n----------  25-Dec-2026, TORVEX v 1.07 beta 2007.08.02\r\n"
      "#  6:30:00  Writing output to out/PNTLIST.359\r\n"
      "#  6:30:01  Creating difference file out/PNTDIFF.359\r\n";
  const std::string problem = "!  6:30:01  Line number 1234 : Illegal flag removed: XYZ\r\n";
  log.reserve(11'100'000);
  while (log.size() < 11'000'000) log += problem;
  dir.write("region/TORVEX.LOG", log);
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(run_weekly(dir), 0) << dir.read("console");
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 30) << "the weekly script took " << seconds << " s on an 11 MB log";
  EXPECT_NE(dir.read("console").find("packed out/PNTLIST.008 into out/PNTLIST.Z08"), std::string::npos)
      << dir.read("console");
}

// After a successful run only the newest KEEP lists, difference files and
// archives of each stay, by modification time (not by day number); ".BAK",
// ".BAD" and the other files stay too. KEEP=0 keeps everything.
TEST(WeeklyScript, KeepsTheNewestListsAndDifferenceFiles) {
  if (shell_status("command -v zip >/dev/null") != 0) GTEST_SKIP() << "zip is not installed";
  struct OldFile {
    const char* name;
    int weeks;  // its age
  } old_files[] = {
      {"PNTLIST.000", 9}, {"PNTLIST.351", 1}, {"PNTLIST.344", 2}, {"PNTLIST.337", 3}, {"PNTLIST.330", 4},
      {"PNTDIFF.351", 1}, {"PNTDIFF.344", 2}, {"PNTDIFF.337", 3}, {"PNTLIST.Z51", 1}, {"PNTLIST.Z44", 2},
      {"PNTLIST.Z37", 3}, {"PNTDIFF.Z51", 1}, {"PNTDIFF.Z44", 2}, {"PNTDIFF.Z37", 3}, {"PNTLIST.BAK", 20},
      {"PNTLIST.BAD", 30}, {"MAGIC.CFG", 1},
  };
  struct Case {
    const char* keep;  // the KEEP assignment
    std::set<std::string> removed;
  } cases[] = {
      {"KEEP=3",
       {"PNTLIST.000", "PNTLIST.337", "PNTLIST.330", "PNTDIFF.337", "PNTLIST.Z37", "PNTDIFF.Z37"}},
      {"KEEP=0", {}},
  };
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    TempDir dir;
    copy_region(dir);
    for (const OldFile& file : old_files) {
      std::string name = std::string("region/out/") + file.name;
      // Lists as runs leave them, so that last week's passes its check.
      std::string text = std::string(file.name).starts_with("PNTLIST.") && std::isdigit(file.name[8])
                             ? whole_list(std::string(";A Pointlist -- Day number ") + (file.name + 8), ";S\n")
                             : std::string(file.name) + "\r\n";
      if (!dir.exists(name)) dir.write(name, text);
      dir.set_mtime(name, now - file.weeks * 7 * 86400);
    }
    std::set<std::string> expected = out_files(dir);
    ASSERT_EQ(run_weekly(dir, c.keep), 0) << dir.read("console");
    for (const std::string& name : c.removed) {
      expected.erase(name);
      EXPECT_NE(dir.read("console").find("torvex-weekly: removed out/" + name + "\n"), std::string::npos) << name;
    }
    for (const char* made : {"PNTLIST.008", "PNTDIFF.008", "PNTLIST.Z08", "PNTDIFF.Z08", "PNTLIST.FON", "MAGIC.BAK"}) {
      expected.insert(made);
    }
    EXPECT_EQ(joined(out_files(dir)), joined(expected)) << dir.read("console");
  }
  TempDir dir;
  copy_region(dir);
  EXPECT_EQ(run_weekly(dir, "KEEP=all"), 2);
  EXPECT_NE(dir.read("console").find("torvex-weekly: KEEP=all is no number"), std::string::npos);
  EXPECT_FALSE(dir.exists("region/TORVEX.LOG")) << "TORVEX ran";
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
