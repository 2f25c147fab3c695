// The second run of a week, cut off at every file operation: by a stop
// signal, a failed write, a failed sync or a failed rename. Afterwards every
// file under a final name (the list, its ".BAK", the phone list, the
// difference file, the magic files and their ".BAK", the reports and the
// netmail) holds its old bytes or the complete new ones, nothing is left
// under a temporary name, and the next run makes the week whole again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/list_bytes.h"
#include "support/list_check.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const char kSegment[] =
    "Boss,2:280/1,Boss_System,Town,Boss_Name,31-20-1111111,9600,CM\r\n"
    ",1,Point_One,Old_Town,Joe_Bloggs,31-20-1234567,9600,CM,XA\r\n"
    ",2,Point_Two,Old_Town,Ann_Bloggs,31-20-7654321,9600,CM\r\n";
const std::string kLastWeek = whole_list(";A Pointlist for Friday 28-Sep-2007 -- Day number 271",
                                         ";S\n;\nBoss,2:280/1\n,1,Point_One,Old_Town,Joe_Bloggs,-Unpublished-,300\n");
// This week's first list, from a run earlier today.
const std::string kFirstList = whole_list(";A Pointlist for Friday 5-Oct-2007 -- Day number 278",
                                          ";S first run\n;\nBoss,2:280/1\n,1,Point_One,Town,Joe_Bloggs,-Unpublished-,300\n");
const std::vector<std::string> kArgs = {"i=SEG28", "-n", "-h", "-t", "d", "+f", "l=TORVEX.LOG",
                                        "m=MAGIC.CFG PNTLIST $P$", "m=OTHER.CFG PNTDIFF $D$"};

// The files under their final names, and what they held before the run.
const std::map<std::string, std::string> kBefore = {
    {"P28-LIST.271", kLastWeek},
    {"P28-LIST.278", kFirstList},
    {"P28-LIST.BAK", "an older backup\r\n"},
    {"P28-LIST.FON", "last run's phone list\r\n"},
    {"P28-DIFF.278", "last run's difference file\r\n"},
    {"MAGIC.CFG", "PNTLIST /old/P28-LIST.271\r\n"},
    {"OTHER.CFG", "PNTDIFF /old/P28-DIFF.271\r\n"},
    {"rep/SEG28.RPT", "last run's report\r\n"},
};

void write_week(const TempDir& dir) {
  dir.write("SEG28.001", kSegment);
  for (const auto& [name, bytes] : kBefore) dir.write(name, bytes);
  dir.write("MAGIC.BAK", "an older magic backup\r\n");
  std::filesystem::create_directories(dir.path() / "net");
}

void set_reports(FakePlatform& platform) {
  platform.env["TORVEX_REPORTS"] = "rep";
  platform.env["TORVEX_NETMAIL"] = "net,2:280/0";
}

// Every file of the directory tree that is not the log or the segment.
std::map<std::string, std::string> files_of(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    std::string name = std::filesystem::relative(entry.path(), dir.path()).string();
    if (name == "TORVEX.LOG" || name == "SEG28.001") continue;
    files[name] = dir.read(name);
  }
  return files;
}

struct Reference {
  std::map<std::string, std::string> after;  // every file after an uninterrupted run
  int64_t operations = 0;
};

Reference uninterrupted_run() {
  TempDir dir;
  write_week(dir);
  FakePlatform platform;
  set_reports(platform);
  EXPECT_EQ(run_in(dir, platform, kArgs), 0) << platform.console;
  return {files_of(dir), platform.file_operations};
}

// What must hold after a run that was cut off: each final file old or new,
// the backups never a cut list, no temporary name left.
void expect_old_or_new(const TempDir& dir, const Reference& reference, const std::string& what) {
  SCOPED_TRACE(what);
  std::map<std::string, std::string> now = files_of(dir);
  for (const auto& [name, bytes] : now) {
    if (name.starts_with("net/")) {
      // A new message of this run: whole, never a piece.
      EXPECT_TRUE(reference.after.contains(name)) << name;
      if (reference.after.contains(name)) {
        EXPECT_EQ(bytes, reference.after.at(name)) << name;
      }
      continue;
    }
    if (name == "P28-LIST.BAK" || name == "MAGIC.BAK" || name == "OTHER.BAK") {
      std::string of = name == "P28-LIST.BAK" ? "P28-LIST.278" : name.substr(0, name.find('.')) + ".CFG";
      bool old_backup = name == "P28-LIST.BAK" ? bytes == "an older backup\r\n" : name == "MAGIC.BAK" && bytes == "an older magic backup\r\n";
      EXPECT_TRUE(old_backup || bytes == kBefore.at(of)) << name << ": " << bytes;
      continue;
    }
    auto before = kBefore.find(name);
    auto after = reference.after.find(name);
    bool is_old = before != kBefore.end() && bytes == before->second;
    bool is_new = after != reference.after.end() && bytes == after->second;
    EXPECT_TRUE(is_old || is_new) << name << " holds neither its old nor its new bytes:\n" << bytes;
  }
  for (const auto& [name, bytes] : kBefore) EXPECT_TRUE(now.contains(name)) << name << " is missing";
}

// The next run, uninterrupted, leaves the week as one uninterrupted run
// does; its ".BAK" is this week's first list, or the complete list of the
// run that was cut off.
void expect_rerun_mends(const TempDir& dir, const Reference& reference, const std::string& what) {
  SCOPED_TRACE(what);
  std::string published = dir.read("P28-LIST.278");
  FakePlatform platform;
  set_reports(platform);
  ASSERT_EQ(run_in(dir, platform, kArgs), 0) << platform.console;
  std::map<std::string, std::string> now = files_of(dir);
  for (const char* name : {"P28-LIST.278", "P28-LIST.FON", "P28-DIFF.278", "MAGIC.CFG", "OTHER.CFG", "rep/SEG28.RPT"}) {
    EXPECT_EQ(now[name], reference.after.at(name)) << name;
  }
  EXPECT_TRUE(now["P28-LIST.BAK"] == kFirstList || now["P28-LIST.BAK"] == reference.after.at("P28-LIST.278"))
      << now["P28-LIST.BAK"];
  if (published == kFirstList) {
    EXPECT_EQ(now["P28-LIST.BAK"], kFirstList);
  }
  EXPECT_TRUE(is_valid_list(now["P28-LIST.BAK"]));
}

TEST(PublishingRun, SecondRunOfTheWeekStoppedAtEveryFileOperation) {
  Reference reference = uninterrupted_run();
  ASSERT_GT(reference.operations, 20);
  // The uninterrupted run publishes every file.
  for (const char* name : {"P28-LIST.278", "P28-LIST.FON", "P28-DIFF.278", "MAGIC.CFG", "OTHER.CFG", "rep/SEG28.RPT"}) {
    EXPECT_NE(reference.after.at(name), kBefore.at(name)) << name;
  }
  EXPECT_EQ(reference.after.at("P28-LIST.BAK"), kFirstList);
  for (int64_t at = 1; at <= reference.operations; ++at) {
    const std::string what = "stopped after file operation " + std::to_string(at);
    TempDir dir;
    write_week(dir);
    FakePlatform platform;
    set_reports(platform);
    platform.stop_at_operation = at;
    int status = run_in(dir, platform, kArgs);
    // Stopped at the next line read or written; a signal after the last of
    // them lets the run complete.
    if (status != 0) {
      EXPECT_EQ(status, 128 + 15) << what << "\n" << platform.console;
      EXPECT_EQ(platform.stopped_by, 15) << what;
      EXPECT_NE(platform.console.find("Stopped by signal: SIGTERM\nTorvex aborted.\n"), std::string::npos) << what;
      EXPECT_NE(strip_log_stamps(dir.read("TORVEX.LOG")).find("? Stopped by signal: SIGTERM\r\n? Torvex aborted.\r\n"),
                std::string::npos)
          << what;
    }
    expect_old_or_new(dir, reference, what);
    expect_rerun_mends(dir, reference, what);
  }
}

TEST(PublishingRun, FailedWritesSyncsAndRenamesPublishNothingCut) {
  Reference reference = uninterrupted_run();
  const std::vector<std::string> temporaries = {"P28-LIST.$78", "P28-LIST.$ON", "P28-DIFF.$78", "MAGIC.$NW",
                                                "OTHER.$NW",    "SEG28.$PT",    "TORVEX4242.$MS"};
  const std::vector<std::pair<const char*, std::function<void(FakePlatform&, const std::string&)>>> faults = {
      {"write", [](FakePlatform& p, const std::string& name) {
         p.fail_writes_suffix = name;
         p.fail_writes_after = 7;
       }},
      {"sync", [](FakePlatform& p, const std::string& name) { p.fail_sync_suffix = name; }},
      {"rename", [](FakePlatform& p, const std::string& name) { p.fail_rename_suffix = name; }},
  };
  for (const std::string& temporary : temporaries) {
    for (const auto& [kind, arrange] : faults) {
      const std::string what = std::string(kind) + " of " + temporary + " fails";
      TempDir dir;
      write_week(dir);
      FakePlatform platform;
      set_reports(platform);
      arrange(platform, temporary);
      int status = run_in(dir, platform, kArgs);
      // A magic file is not the run's product: its failure is reported and the run goes on.
      bool magic = temporary.ends_with("$NW");
      EXPECT_EQ(status == 0, magic) << what << "\n" << platform.console;
      expect_old_or_new(dir, reference, what);
      expect_rerun_mends(dir, reference, what);
    }
  }
}

TEST(PublishingRun, EachFileIsSyncedBeforeItsRenameAndItsDirectoryAfter) {
  TempDir dir;
  write_week(dir);
  FakePlatform platform;
  set_reports(platform);
  platform.record_file_calls = true;
  ASSERT_EQ(run_in(dir, platform, kArgs), 0) << platform.console;
  const std::vector<std::string>& calls = platform.file_calls;
  int published = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (!calls[i].starts_with("rename ")) continue;
    std::string from = calls[i].substr(7, calls[i].find(' ', 7) - 7);
    ++published;
    auto sync = std::find(calls.begin(), calls.begin() + static_cast<long>(i), "sync " + from);
    EXPECT_NE(sync, calls.begin() + static_cast<long>(i)) << from << " renamed unsynced";
    // No write to the file between its sync and its rename.
    EXPECT_EQ(std::find(sync, calls.begin() + static_cast<long>(i), "write " + from), calls.begin() + static_cast<long>(i))
        << from;
    ASSERT_LT(i + 1, calls.size());
    EXPECT_TRUE(calls[i + 1].starts_with("syncdir ")) << calls[i] << " then " << calls[i + 1];
  }
  // The list, the phone list, the difference file, two magic files, the
  // segment's report, the region's report and the message.
  EXPECT_EQ(published, 8);
}

}  // namespace
}  // namespace torvex::testing
