// The built program on a generated region of 80,000 points, in the second
// run of a week, killed (SIGKILL) or stopped (SIGTERM) at many moments, as
// cron or systemd stop a job. Every file under a final name then holds its
// old bytes or its complete new ones, the magic file is never missing, and
// the next run makes the week as an uninterrupted run does. With strace the
// order of the system calls shows each published file synced before its
// rename and its directory synced after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "bench_region.h"
#include "support/list_check.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

namespace fs = std::filesystem;

const char kArgs[] = "-m -a 'm=MAGIC.CFG PNTLIST $P$ Z' 'm=MAGIC.CFG PNTDIFF $D$ Z'";
const char kMagic[] = "; the mailer's magic names\r\nPNTLIST /old/PNTLIST.Z01\r\nPNTDIFF /old/PNTDIFF.Z01\r\n";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files a run publishes or rotates, by name, with their bytes.
std::map<std::string, std::string> published_files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("PNTLIST.") || name.starts_with("PNTDIFF.") || name.starts_with("MAGIC.")) {
      files[name] = read_file(entry.path());
    }
  }
  return files;
}

void copy_region(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// Runs the program in dir and sends it the signal after the delay; the exit
// status as a shell sees it.
int run_and_signal(const fs::path& dir, const char* signal, int delay_us) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.6f", delay_us / 1e6);
  std::string script = "cd '" + dir.string() + "' && ('" TORVEX_BINARY "' " + std::string(kArgs) +
                       " </dev/null >out 2>&1 & p=$!; sleep " + seconds + "; kill -" + signal +
                       " $p 2>/dev/null; wait $p) 2>/dev/null";
  return shell_status(script);
}

struct Week {
  TempDir root;
  fs::path first;      // the region after this week's first run
  fs::path reference;  // after an uninterrupted second run
  std::map<std::string, std::string> before, after;
  int64_t run_us = 0;  // how long the second run takes
};

void make_week(Week& week) {
  const fs::path start = week.root.path() / "start";
  bench::write_region(start, bench::shape_for_points(80000));
  ASSERT_EQ(shell_status("cd '" + start.string() + "' && '" TORVEX_BINARY "' -m -a </dev/null >out 2>&1"), 0)
      << read_file(start / "out");
  ASSERT_FALSE(bench::make_last_weeks_list(start).empty());
  std::ofstream(start / "MAGIC.CFG", std::ios::binary) << kMagic;

  week.first = week.root.path() / "first";
  copy_region(start, week.first);
  ASSERT_EQ(shell_status("cd '" + week.first.string() + "' && '" TORVEX_BINARY "' " + kArgs + " </dev/null >out 2>&1"),
            0)
      << read_file(week.first / "out");
  week.before = published_files(week.first);
  // A boss sends a new point after the first run, so that the second run's
  // list, phone list and difference file differ from the first run's.
  std::ofstream(week.first / bench::segment_name(0), std::ios::binary | std::ios::app)
      << ",999,Extra_Point,Delft,Extra_Sysop,31-15-2222222,9600,CM\r\n";

  week.reference = week.root.path() / "reference";
  copy_region(week.first, week.reference);
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(
      shell_status("cd '" + week.reference.string() + "' && '" TORVEX_BINARY "' " + kArgs + " </dev/null >out 2>&1"), 0)
      << read_file(week.reference / "out");
  week.run_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
  week.after = published_files(week.reference);
}

TEST(KilledRun, EveryFinalFileOldOrNewAndTheNextRunMendsTheWeek) {
  Week week;
  make_week(week);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(week.after.contains("PNTLIST.BAK"));
  ASSERT_EQ(week.after.at("MAGIC.BAK"), week.before.at("MAGIC.CFG"));
  // This week's list is the one the second run backed up; it, the phone
  // list and the difference file change with the new point.
  std::string list_name;
  for (const auto& [name, bytes] : week.before) {
    if (bytes == week.after.at("PNTLIST.BAK")) list_name = name;
  }
  ASSERT_FALSE(list_name.empty());
  for (const std::string& name : {list_name, std::string("PNTLIST.FON"), "PNTDIFF" + list_name.substr(7)}) {
    ASSERT_TRUE(week.before.contains(name) && week.after.contains(name)) << name;
    EXPECT_NE(week.before.at(name), week.after.at(name)) << name << " is the same in both runs";
  }

  const fs::path dir = week.root.path() / "work";
  int stopped_by_term = 0;
  const int moments = 24;
  for (int i = 0; i < moments; ++i) {
    const char* signal = i % 2 == 0 ? "KILL" : "TERM";
    // From the start of the run to a little past its end.
    const int delay_us = static_cast<int>(week.run_us * 12 / 10 * i / moments);
    const std::string what = std::string("SIG") + signal + " after " + std::to_string(delay_us) + " us";
    SCOPED_TRACE(what);
    copy_region(week.first, dir);
    int status = run_and_signal(dir, signal, delay_us);
    if (std::string(signal) == "TERM" && status == 143) ++stopped_by_term;
    EXPECT_TRUE(status == 0 || status == (std::string(signal) == "KILL" ? 137 : 143)) << status;

    std::map<std::string, std::string> now = published_files(dir);
    // No file goes missing, not for a moment: the magic file, this week's first list.
    for (const auto& [name, bytes] : week.before) EXPECT_TRUE(now.contains(name)) << name << " is missing";
    for (const auto& [name, bytes] : now) {
      if (name.find('$') != std::string::npos) continue;  // a killed run's leftovers, under no final name
      bool is_old = week.before.contains(name) && week.before.at(name) == bytes;
      bool is_new = week.after.contains(name) && week.after.at(name) == bytes;
      EXPECT_TRUE(is_old || is_new) << name << " holds neither its old nor its new bytes (" << bytes.size()
                                     << " bytes)";
    }
    // The rerun: as an uninterrupted run, with a whole list as ".BAK".
    ASSERT_EQ(shell_status("cd '" + dir.string() + "' && '" TORVEX_BINARY "' " + kArgs + " </dev/null >out 2>&1"), 0)
        << read_file(dir / "out");
    std::map<std::string, std::string> mended = published_files(dir);
    for (const auto& [name, bytes] : week.after) {
      if (name.ends_with(".BAK")) continue;
      EXPECT_TRUE(mended[name] == bytes) << name << " differs from an uninterrupted run's";
    }
    EXPECT_TRUE(is_valid_list(mended["PNTLIST.BAK"]));
    for (const auto& [name, bytes] : mended) EXPECT_EQ(name.find('$'), std::string::npos) << name << " left over";
  }
  // Some of the SIGTERMs came while the run was working.
  EXPECT_GT(stopped_by_term, 0);
}

TEST(KilledRun, StraceShowsEachFileSyncedBeforeItsRenameAndItsDirectoryAfter) {
  if (shell_status("command -v strace >/dev/null") != 0) GTEST_SKIP() << "strace is not installed";
  TempDir dir;
  bench::write_region(dir.path(), bench::shape_for_points(2000));
  ASSERT_EQ(shell_status("cd '" + dir.path().string() + "' && '" TORVEX_BINARY "' -m -a </dev/null >out 2>&1"), 0);
  ASSERT_FALSE(bench::make_last_weeks_list(dir.path()).empty());
  std::ofstream(dir.path() / "MAGIC.CFG", std::ios::binary) << kMagic;
  // LeakSanitizer cannot work under ptrace: a sanitized build is traced without it.
  int traced = shell_status("cd '" + dir.path().string() +
                            "' && ASAN_OPTIONS=detect_leaks=0 strace -f -y -o trace "
                            "-e trace=fsync,fdatasync,rename,renameat,renameat2,link,linkat '" TORVEX_BINARY "' " +
                            kArgs + " </dev/null >out 2>&1");
  ASSERT_EQ(traced, 0) << dir.read("out");
  std::ifstream trace(dir.file("trace"));
  std::vector<std::string> calls;
  for (std::string line; std::getline(trace, line);) calls.push_back(line);

  // fsync(3</dir/PNTLIST.$08>) = 0; renameat2(AT_FDCWD, "PNTLIST.$08", AT_FDCWD, "PNTLIST.008", ...) = 0
  const std::regex synced(R"re(f(?:data)?sync\(\d+<([^>]*)>\) = 0)re");
  const std::regex renamed(R"re(rename(?:at2?)?\((?:AT_FDCWD<[^>]*>, |AT_FDCWD, )?"([^"]*)", (?:AT_FDCWD<[^>]*>, |AT_FDCWD, )?"([^"]*)".*= 0)re");
  std::vector<std::string> synced_paths;
  int published = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    std::smatch match;
    if (std::regex_search(calls[i], match, synced)) {
      synced_paths.push_back(fs::path(match[1].str()).filename().string());
      continue;
    }
    if (!std::regex_search(calls[i], match, renamed)) continue;
    const std::string from = fs::path(match[1].str()).filename().string();
    const std::string to = fs::path(match[2].str()).filename().string();
    ++published;
    EXPECT_NE(std::find(synced_paths.begin(), synced_paths.end(), from), synced_paths.end())
        << from << " renamed to " << to << " before it was synced";
    // The next sync is the directory's.
    bool directory_synced = false;
    for (size_t j = i + 1; j < calls.size(); ++j) {
      std::smatch next;
      if (!std::regex_search(calls[j], next, synced)) continue;
      directory_synced = fs::is_directory(next[1].str());
      break;
    }
    EXPECT_TRUE(directory_synced) << "no directory sync after " << calls[i];
  }
  // The list, the phone list, the difference file and the magic file.
  EXPECT_GE(published, 4) << dir.read("trace");
}

}  // namespace
}  // namespace torvex::testing
