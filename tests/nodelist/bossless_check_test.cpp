/*
 * Runs the bossless point check over small nodelists and looks at the status each boss gets, the
 * counts, the report and the exit code. A test builds a Check, adds its bosses, writes a nodelist,
 * calls run() and then reads the statuses, the console or the log. The console is kept by the fake
 * platform, while the log is a real file in the temporary directory that is closed before it is
 * read. Further tests cover the search for a default nodelist, its age, the answers of the
 * operator, and a real nodelist if one is found.
 */
#include "nodelist/bossless_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "report/log.h"
#include "base/fatal.h"
#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

struct Address {
  uint16_t zone, net, node;
};

constexpr uint8_t kIn = kInNodelist;
// Set only after the whole nodelist has been read. A status of 0 means that the check did not get
// that far.
constexpr uint8_t kMissing = kNotInNodelist;

// One bossless point check over a nodelist written into a temporary directory,
// with the log written to a file so that its lines can be compared.
struct Check {
  // The platform and the directory are declared before the context, which is built on the platform
  // and logs into the directory, so they also outlive it.
  FakePlatform platform;
  TempDir dir;
  std::unique_ptr<RunContext> ctx = std::make_unique<RunContext>(platform);

  Check() {
    // A fixed date for the fake clock; the age test sets its file time against it.
    platform.set_time(2007, 10, 2, 9, 5, 7);
    ctx->settings.log_mode = 2;
    ctx->settings.log_file_name = dir.file("TORVEX.LOG");
    // Off by default, so that the time of a freshly written nodelist has no bearing on the output.
    ctx->settings.nodelist_age_check = false;
    EXPECT_TRUE(open_log_file(*ctx));
    EXPECT_TRUE(allocate_boss_table(ctx->bosses, kMinBossCapacity));
  }
  // Sorting changes the order used for searching and reporting, not the records, which is why
  // statuses() can answer in the order of this list. It has to follow the adding.
  void add_bosses(const std::vector<Address>& bosses) {
    for (const Address& a : bosses) add_boss(*ctx, ctx->bosses, a.zone, a.net, a.node);
    sort_boss_order(ctx->bosses, 0, ctx->bosses.count);
  }
  std::string nodelist_path() const { return dir.file("NODELIST.122"); }
  // Also names the file in the settings, so the check does not go looking for a default nodelist.
  void write_nodelist(const std::string& bytes) {
    dir.write("NODELIST.122", bytes);
    ctx->settings.nodelist_name = nodelist_path();
  }
  // Runs the check; the exit code of a fatal end, or -1 when the check returned.
  int run() {
    try {
      check_bossless_points(*ctx, ctx->bosses);
    } catch (const FatalExit& fatal) {
      return fatal.code;
    }
    return -1;
  }
  // Statuses of the records in the order the bosses were added.
  std::vector<uint8_t> statuses() const {
    std::vector<uint8_t> result;
    for (int i = 0; i < ctx->bosses.count; ++i) result.push_back(ctx->bosses.records[static_cast<size_t>(i)].status);
    return result;
  }
  // Closes the log so that all of it is in the file; call it after the run.
  std::string log() {
    close_log_file(*ctx);
    return strip_log_stamps(dir.read("TORVEX.LOG"));
  }
};

// Nodelist lines with CR LF line ends, as published.
std::string dos_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Gives the counts in front of " bosses read.", such as "3 nodes and 2", or an empty string when
// the run ended before that line.
std::string read_line_of(const std::string& console) {
  size_t end = console.find(" bosses read.\n");
  if (end == std::string::npos) return "";
  // If no line feed comes before it, rfind gives npos and adding 1 wraps to 0, the start of the
  // console text.
  size_t start = console.rfind('\n', end) + 1;
  return console.substr(start, end - start);
}

TEST(BosslessCheck, MarksWhatTheNodelistSays) {
  // The first count takes every line that is not a comment, Zone, Host and Point lines included.
  // The second counts lines that matched a boss, not bosses: one boss listed twice gives 2, while
  // two records of the same boss matched by one line give 1. Each match adds its bits to the
  // status, so ",5" followed by "Down,5" leaves found and down together. The address carries over
  // from line to line, and a line without a number, such as "Hold,,again", applies to the current
  // node once more.
  struct Case {
    const char* what;
    std::vector<Address> bosses;
    std::vector<std::string> lines;
    std::vector<uint8_t> statuses;  // in the order the bosses were added
    const char* counts;             // "<lines> nodes and <found>"
  } cases[] = {
      {"regional nodelist without ZONE line looked up in the default zone",
       {{1, 28, 0}, {2, 28, 0}, {1, 280, 1}, {2, 280, 0}, {2, 280, 1}, {3, 280, 1}},
       {"Region,28,Benelux,Ede,Sysop,-Unpublished-,300", "Host,280,Net,Ede,Sysop,-Unpublished-,300",
        ",1,Node,Ede,Sysop,-Unpublished-,300"},
       {kMissing, kIn, kMissing, kIn, kIn, kMissing},
       "3 nodes and 3"},
      {"Hold and Down bosses; KENL counts as Down",
       {{2, 280, 100}, {2, 280, 101}, {2, 280, 102}},
       {"Host,280,N", "Hold,100,A", "Down,101,B", "kenl,102,C"},
       {kIn | kHold, kIn | kDown, kIn | kDown},
       "4 nodes and 3"},
      {"a boss listed twice collects the bits of both lines",
       {{2, 280, 5}},
       {"Host,280,N", ",5,Plain", "Down,5,Again"},
       {kIn | kDown},
       "3 nodes and 2"},
      {"a host found by its HOST line only",
       {{2, 280, 0}, {2, 281, 0}},
       {"HOST,280,Net", "host,281,Net", ",1,Node"},
       {kIn, kIn},
       "3 nodes and 2"},
      {"the same boss from two segments: both records marked",
       {{2, 280, 7}, {2, 280, 7}, {2, 280, 8}},
       {"Host,280", "Hold,7,X"},
       {kIn | kHold, kIn | kHold, kMissing},
       "2 nodes and 1"},
      {"POINT lines mark nothing; PVT, HUB and unknown keywords are node lines",
       {{2, 280, 1}, {2, 280, 2}, {2, 280, 3}, {2, 280, 4}},
       {"Host,280", "Point,1,P", "Pvt,2,P", "Hub,3,H", "Whatever,4,W"},
       {kMissing, kIn, kIn, kIn},
       "5 nodes and 3"},
      {"comment lines are not counted",
       {{2, 280, 1}},
       {";A header", ";S", "Host,280", ";", ",1,N", ";E end"},
       {kIn},
       "2 nodes and 1"},
      {"ZONE line marks zone:zone/0 and its node lines are in net zone",
       {{1, 1, 0}, {1, 1, 20}, {2, 2, 0}, {2, 2, 20}},
       {"Zone,1,NA", ",20,Backbone", "Zone,2,Eur", ",20,Chair"},
       {kIn, kIn, kIn, kIn},
       "4 nodes and 4"},
      {"a zone without bosses: its lines are passed over up to the next ZONE line",
       {{2, 280, 1}, {4, 1, 1}},
       {"Zone,3,Empty", "Host,1", ",1,N", "Zone,2", "Host,280", ",1,N"},
       {kIn, kMissing},
       "6 nodes and 1"},
      {"a zone above every boss: nothing is looked up until a lower ZONE line",
       {{2, 280, 1}},
       {"Zone,5", "Host,280", ",1,N", "Zone,2", "Host,280", ",1,N"},
       {kIn},
       "6 nodes and 1"},
      {"nodes out of order are found, each search starts at the net",
       {{2, 280, 3}, {2, 280, 9}},
       {"Host,280", ",9,A", ",3,B"},
       {kIn, kIn},
       "3 nodes and 2"},
      {"nets out of order are found, each search starts at the zone",
       {{2, 280, 1}, {2, 281, 1}},
       {"Host,281", ",1,A", "Host,280", ",1,B"},
       {kIn, kIn},
       "4 nodes and 2"},
      {"a line without number keeps the current one",
       {{2, 280, 0}, {2, 280, 7}},
       {"Host,280", ",7,A", "Hold,,again", "Host,,same net"},
       {kIn, kIn | kHold},
       "4 nodes and 4"},
      {"addresses compare as unsigned numbers",
       {{2, 280, 99}, {2, 280, 100}, {2, 65000, 1}, {2, 300, 1}, {2, 280, 65535}},
       {"Host,280", ",100", ",65535", "Host,65000", ",1"},
       {kMissing, kIn, kIn, kMissing, kIn},
       "5 nodes and 3"},
      {"a number is read like %d: blanks before it, text after it",
       {{2, 280, 12}},
       {"Host, 280x", ",  12abc"},
       {kIn},
       "2 nodes and 1"},
      {"an empty table is no problem", {}, {"Zone,2", "Host,280", ",1"}, {}, "3 nodes and 0"},
  };
  for (const Case& c : cases) {
    Check check;
    check.add_bosses(c.bosses);
    // The closing Ctrl-Z must be neither counted nor taken for a line without comma, which would
    // end the run.
    check.write_nodelist(dos_lines(c.lines) + "\x1A");
    EXPECT_EQ(check.run(), -1) << c.what;
    EXPECT_EQ(check.statuses(), c.statuses) << c.what;
    EXPECT_EQ(read_line_of(check.platform.console), c.counts) << c.what;
    EXPECT_FALSE(check.ctx->settings.nodelist_not_checked) << c.what;
  }
}

TEST(BosslessCheck, DefaultZoneSelectsTheZoneOfARegionalNodelist) {
  Check check;
  // Without a Zone line, Region 28 now means 1:28/0, and the boss 2:28/0 is the one not found.
  check.ctx->settings.default_zone = 1;
  check.add_bosses({{1, 28, 0}, {2, 28, 0}});
  check.write_nodelist("Region,28,R\r\n");
  EXPECT_EQ(check.run(), -1);
  EXPECT_EQ(check.statuses(), (std::vector<uint8_t>{kIn, kMissing}));
}

TEST(BosslessCheck, ReportListsOrphansOnceWithMarkerAndCounts) {
  // Only the asterisk depends on the kill mask: 2 marks Hold, 5 marks Not found and Down, while 8
  // and 16 mark nothing. The lines are sorted by address, not in the order of adding, and a boss
  // with two records is listed and counted once. So 2:280/3 and 65535:65535/65535 make "2 bosses
  // not found" although three records are missing. 2:280/1 is found without Hold or Down and does
  // not appear.
  struct Case {
    int16_t kill_mask;
    std::string report;
  } cases[] = {
      {8,
       "! Orphaned points found:\r\n"
       "! Number              Boss status\r\n"
       "# 2:280/3              Not found\r\n"
       "# 2:280/100            Hold\r\n"
       "# 2:280/101            Down\r\n"
       "# 65535:65535/65535    Not found\r\n"
       "# 2 bosses not found, 1 hold, 1 down.\r\n"},
      {16,  // reaches only the found bit, which no mask selects
       "! Orphaned points found:\r\n"
       "! Number              Boss status\r\n"
       "# 2:280/3              Not found\r\n"
       "# 2:280/100            Hold\r\n"
       "# 2:280/101            Down\r\n"
       "# 65535:65535/65535    Not found\r\n"
       "# 2 bosses not found, 1 hold, 1 down.\r\n"},
      {2,
       "! Orphaned points found:\r\n"
       "! Number              Boss status\r\n"
       "# 2:280/3              Not found\r\n"
       "# 2:280/100           *Hold\r\n"
       "# 2:280/101            Down\r\n"
       "# 65535:65535/65535    Not found\r\n"
       "# 2 bosses not found, 1 hold, 1 down.\r\n"},
      {5,
       "! Orphaned points found:\r\n"
       "! Number              Boss status\r\n"
       "# 2:280/3             *Not found\r\n"
       "# 2:280/100            Hold\r\n"
       "# 2:280/101           *Down\r\n"
       "# 65535:65535/65535   *Not found\r\n"
       "# 2 bosses not found, 1 hold, 1 down.\r\n"},
  };
  for (const Case& c : cases) {
    Check check;
    check.ctx->settings.kill_mask = c.kill_mask;
    // 2:280/3 and 2:280/100 come from two segments each.
    check.add_bosses({{2, 280, 100}, {2, 280, 3}, {2, 280, 1}, {65535, 65535, 65535}, {2, 280, 101}, {2, 280, 3},
                      {2, 280, 100}});
    // Four lines but three matches, because nobody added 2:280/0 for the Host line.
    check.write_nodelist(dos_lines({"Host,280", ",1", "Hold,100", "Down,101"}));
    ASSERT_EQ(check.run(), -1);
    std::string path = check.nodelist_path();
    EXPECT_EQ(check.log(), "# Checking for bossless points against " + path + "\r\n# 4 nodes and 3 bosses read.\r\n" +
                               c.report)
        << c.kill_mask;
  }
}

// The line of counts is printed even when all are zero, but the two heading lines are left out.
TEST(BosslessCheck, NoOrphanGivesNoHeadingAndZeroCounts) {
  Check check;
  check.add_bosses({{2, 280, 1}, {2, 280, 0}});
  check.write_nodelist(dos_lines({"Host,280", ",1"}));
  ASSERT_EQ(check.run(), -1);
  std::string expected =
      "Checking for bossless points against " + check.nodelist_path() +
      "\n2 nodes and 2 bosses read.\n0 bosses not found, 0 hold, 0 down.\n";
  EXPECT_EQ(check.platform.console, expected);
}

// Any line that is not a comment needs a comma, even an empty one or one of blanks. The run ends
// with code 14 before the counts and the report, so neither is in the log.
TEST(BosslessCheck, LineWithoutCommaEndsTheRun) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty line", {"Host,280", "", ",1"}},
      {"no comma", {"Zone 2 Europe"}},
      {"a line of blanks", {";comment", "   "}},
  };
  for (const Case& c : cases) {
    Check check;
    check.ctx->settings.abort_pause = false;
    check.add_bosses({{2, 280, 1}});
    check.write_nodelist(dos_lines(c.lines));
    EXPECT_EQ(check.run(), 14) << c.what;
    std::string path = check.nodelist_path();
    EXPECT_EQ(check.log(), "# Checking for bossless points against " + path + "\r\n? Error reading nodelist segment: " +
                               path + "\r\n? Torvex aborted.\r\n")
        << c.what;
  }
}

TEST(BosslessCheck, MissingNodelistAsksWhetherToContinue) {
  // Y and J in either case and Enter (13) let the run go on; any other key, or none at all, ends
  // it with code 97.
  struct Case {
    const char* what;
    std::vector<int> keys;
    int exit_code;  // -1: the run goes on
  } cases[] = {
      {"Y", {'Y'}, -1}, {"y", {'y'}, -1}, {"J", {'J'}, -1},      {"j", {'j'}, -1},
      {"Enter", {13}, -1}, {"N", {'N'}, 97}, {"no key", {}, 97}, {"Escape", {27}, 97},
      {"cursor key", {kKeyUp}, 97},
  };
  for (const Case& c : cases) {
    Check check;
    check.add_bosses({{2, 280, 1}});
    // Set by hand, as write_nodelist would create the file that has to be missing.
    check.ctx->settings.nodelist_name = check.nodelist_path();  // not written
    check.platform.keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(check.run(), c.exit_code) << c.what;
    EXPECT_EQ(check.ctx->settings.nodelist_not_checked, c.exit_code == -1) << c.what;
    // Going on without the check leaves the status at 0 and does not mark the boss as not found.
    EXPECT_EQ(check.statuses(), std::vector<uint8_t>{0}) << c.what;

    std::string path = check.nodelist_path();
    std::string expected_log = "# Checking for bossless points against " + path + "\r\n! Can't find " + path + "\r\n";
    if (c.exit_code == 97) expected_log += "? User abort or timeout.\r\n? Torvex aborted.\r\n";
    EXPECT_EQ(check.log(), expected_log) << c.what;

    // The prompt is on the console only; the answer may be echoed before the line end.
    std::string prompt = "Continue without bossless point check? (Y/N) ";
    std::string console = check.platform.console;
    std::string before = "Checking for bossless points against " + path + "\nCan't find " + path + "\n" + prompt;
    // Asserted because the substr below would throw if the console text were shorter than the
    // expected beginning.
    ASSERT_EQ(console.substr(0, before.size()), before) << c.what;
    std::string after = console.substr(before.size());
    // What remains is the echo of the answer, if there is one, and the line feed.
    if (c.exit_code == 97) after = after.substr(0, after.find("User abort"));
    EXPECT_LE(after.size(), 2u) << c.what;
    ASSERT_FALSE(after.empty()) << c.what;
    EXPECT_EQ(after.back(), '\n') << c.what;
  }
}

TEST(BosslessCheck, LongLinesAreReadInPiecesOfTwoHundredFiftyFour) {
  // Three characters and 251 more, exactly one full piece.
  const std::string line_254 = ",1," + std::string(251, 'x');
  // The cut must not produce an extra empty line, since a line without comma ends the run. That
  // could happen when the line end falls just behind a full piece, or, after 253 characters, when
  // CR is the 254th byte and LF is left for the next piece. A real rest is treated like any other
  // line: "Hold,2,rest" marks 2:280/2, and "flags" ends the run with 14. In that case 2:280/1 is
  // already marked while 2:280/2 still has 0.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<uint8_t> statuses;  // of 2:280/1 and 2:280/2
    const char* counts;
    int exit_code;
  } cases[] = {
      {"a line of exactly 254 characters is one line", "Host,280\r\n" + line_254 + "\r\n,2\r\n",
       {kIn, kIn}, "3 nodes and 2", -1},
      {"the rest of a longer line is a line of its own", "Host,280\r\n" + line_254 + "Hold,2,rest\r\n",
       {kIn, kIn | kHold}, "3 nodes and 2", -1},
      {"a 508-character line is two pieces", "Host,280\r\n" + line_254 + ",2," + std::string(251, 'y') + "\r\n",
       {kIn, kIn}, "3 nodes and 2", -1},
      {"a rest without comma ends the run", "Host,280\r\n" + line_254 + "flags\r\n,2\r\n", {kIn, 0}, "", 14},
      {"Ctrl-Z ends the file", "Host,280\r\n,1\r\n\x1A" ",2\r\ngarbage", {kIn, kMissing}, "2 nodes and 1", -1},
      {"last line without line end", "Host,280\r\n,2", {kMissing, kIn}, "2 nodes and 1", -1},
      {"LF line ends", "Host,280\n,1\n,2\n", {kIn, kIn}, "3 nodes and 2", -1},
      {"254 characters and a line feed alone", "Host,280\n" + line_254 + "\n,2\n", {kIn, kIn}, "3 nodes and 2", -1},
      {"a line of 253 characters", "Host,280\r\n" + line_254.substr(0, 253) + "\r\n,2\r\n", {kIn, kIn},
       "3 nodes and 2", -1},
      {"a NUL ends the text of a line", "Host,280\r\n,1,a" + std::string(1, '\0') + "b\r\n,2\r\n", {kIn, kIn},
       "3 nodes and 2", -1},
  };
  for (const Case& c : cases) {
    Check check;
    check.ctx->settings.abort_pause = false;
    check.add_bosses({{2, 280, 1}, {2, 280, 2}});
    check.write_nodelist(c.bytes);
    EXPECT_EQ(check.run(), c.exit_code) << c.what;
    EXPECT_EQ(check.statuses(), c.statuses) << c.what;
    EXPECT_EQ(read_line_of(check.platform.console), c.counts) << c.what;
  }
}

// No nodelist name is set, so the check picks the REGION28 file with the latest file time and
// stores its name in the settings. A .BAK file is passed over even when it is the newest. With no
// file at all, the pattern itself becomes the name, and the operator is asked as for any missing
// nodelist.
TEST(BosslessCheck, DefaultNameTakesTheNewestNodelist) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // REGION28 files, the last one the newest
    std::string checked;             // the name the check reads
    bool asked;
  } cases[] = {
      {"newest of two", {"REGION28.120", "REGION28.127"}, "REGION28.127", false},
      {"backups are never taken", {"REGION28.120", "REGION28.BAK"}, "REGION28.120", false},
      {"none present: the pattern is not found", {}, "REGION28.???", true},
  };
  for (const Case& c : cases) {
    Check check;
    // The default name has no path, so the check must run inside the directory. Being declared
    // after check, this object ends first, before the directory goes.
    ScopedWorkingDirectory inside(check.dir.path());
    int64_t day = epoch_seconds(2007, 9, 20);
    for (const std::string& name : c.files) {
      check.dir.write(name, "Host,280\r\n,1\r\n");
      check.dir.set_mtime(name, day);
      // One day in seconds, so that each file is newer than the one before.
      day += 86400;
    }
    check.add_bosses({{2, 280, 1}});
    // Needed only where no file is present and the question comes up.
    check.platform.keys = {'Y'};
    ASSERT_EQ(check.run(), -1) << c.what;
    EXPECT_EQ(check.ctx->settings.nodelist_name, c.checked) << c.what;
    std::string console = check.platform.console;
    EXPECT_EQ(console.rfind("Checking for bossless points against " + c.checked + "\n", 0), 0u) << console;
    EXPECT_EQ(console.find("(Y/N)") != std::string::npos, c.asked) << c.what;
    EXPECT_EQ(check.statuses(), std::vector<uint8_t>{c.asked ? uint8_t{0} : kIn}) << c.what;
  }
}

TEST(BosslessCheck, AgeCheckFollowsTheSetting) {
  for (bool age_check : {false, true}) {
    Check check;
    check.ctx->settings.nodelist_age_check = age_check;
    check.add_bosses({{2, 280, 1}});
    check.write_nodelist("Host,280\r\n,1\r\n");
    // 31 days before the date of the fake clock, well over the limit of 8.
    check.dir.set_mtime("NODELIST.122", epoch_seconds(2007, 9, 1));
    // With this answer waiting, the warning does not stop the check, and the boss is marked either
    // way.
    check.platform.keys = {'Y'};
    ASSERT_EQ(check.run(), -1) << age_check;
    bool warned = check.platform.console.find("is older than 8 days.") != std::string::npos;
    EXPECT_EQ(warned, age_check);
    EXPECT_EQ(check.statuses(), std::vector<uint8_t>{kIn}) << age_check;
  }
}

// The result is the number of lines that matched a boss, 2 for ",1" listed twice, and -1 sets a
// missing file apart from one without matches. A missing file leaves the statuses as they were.
TEST(BosslessCheck, ReadNodelistAnswersMinusOneForAMissingFile) {
  Check check;
  check.add_bosses({{2, 280, 1}});
  EXPECT_EQ(read_nodelist(*check.ctx, check.ctx->bosses, check.dir.file("NONE.123")), -1);
  EXPECT_EQ(check.statuses(), std::vector<uint8_t>{0});
  check.write_nodelist(dos_lines({"Host,280", ",1", ",1"}));
  EXPECT_EQ(read_nodelist(*check.ctx, check.ctx->bosses, check.nodelist_path()), 2);
  EXPECT_EQ(check.statuses(), std::vector<uint8_t>{kIn});
}

// Looks the statuses up by address, whatever the number of records: 2:280/2 has two and gives one
// answer. An address that is not in the table gives 0, which differs from not found.
TEST(BosslessCheck, PassTwoSeesTheStatuses) {
  Check check;
  check.add_bosses({{2, 280, 1}, {2, 280, 2}, {2, 280, 2}});
  check.write_nodelist(dos_lines({"Host,280", "Down,2"}));
  ASSERT_EQ(check.run(), -1);
  EXPECT_EQ(boss_status(check.ctx->bosses, 2, 280, 1), kMissing);
  EXPECT_EQ(boss_status(check.ctx->bosses, 2, 280, 2), kIn | kDown);
  EXPECT_EQ(boss_status(check.ctx->bosses, 2, 280, 0), 0);  // not a boss of any segment
}

// The real nodelist of the shared data, when it is there.
std::string real_nodelist() {
  // Takes the first of the two places that has the file; an empty result makes the test skip
  // itself.
  for (std::string path : {std::string(TORVEX_SOURCE_DIR "/../shared/data/zone2/NODELIST.122"),
                           std::string("/work/shared/data/zone2/NODELIST.122")}) {
    if (std::filesystem::is_regular_file(path)) return path;
  }
  return "";
}

TEST(BosslessCheck, RealZoneTwoNodelist) {
  std::string path = real_nodelist();
  if (path.empty()) GTEST_SKIP() << "no real nodelist in the shared data";
  // Lines that are not comments, counted independently of the reader.
  int lines = 0;
  {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      // A Ctrl-Z at the start of a line is the end mark and no node. Counting whole lines agrees
      // with the check as long as no line is longer than 254 characters, since the check would
      // count each piece of a longer one.
      if (!line.empty() && line[0] != ';' && line[0] != '\x1A') ++lines;
    }
  }
  Check check;
  // All three statuses are selected, so every line of the report has its asterisk.
  check.ctx->settings.kill_mask = 7;
  // Thirteen bosses, of which two are not listed, give the 11 matches expected below; this holds
  // because each of the others has just one line in the nodelist.
  check.add_bosses({
      {2, 2, 0},       // Zone,2
      {2, 2, 20},      // node of net 2
      {2, 28, 0},      // Region,28
      {2, 280, 0},     // Host,280
      {2, 280, 127},   // Pvt,127
      {2, 203, 2},     // Hold,2
      {2, 203, 3},     // Pvt,3
      {2, 246, 2000},  // Hub,2000
      {2, 248, 2004},  // Down,2004
      {2, 280, 9999},  // not listed
      {1, 1, 20},      // Zone 1 node
      {4, 80, 0},      // Region,80 in zone 4
      {7, 1, 1},       // no such zone
  });
  // The real file is read where it is, so the temporary directory holds only the log.
  check.ctx->settings.nodelist_name = path;
  ASSERT_EQ(check.run(), -1);
  EXPECT_EQ(check.statuses(), (std::vector<uint8_t>{kIn, kIn, kIn, kIn, kIn, kIn | kHold, kIn, kIn, kIn | kDown,
                                                    kMissing, kIn, kIn, kMissing}));
  EXPECT_EQ(read_line_of(check.platform.console), std::to_string(lines) + " nodes and 11");
  EXPECT_EQ(check.log(), "# Checking for bossless points against " + path + "\r\n# " + std::to_string(lines) +
                             " nodes and 11 bosses read.\r\n"
                             "! Orphaned points found:\r\n"
                             "! Number              Boss status\r\n"
                             "# 2:203/2             *Hold\r\n"
                             "# 2:248/2004          *Down\r\n"
                             "# 2:280/9999          *Not found\r\n"
                             "# 7:1/1               *Not found\r\n"
                             "# 2 bosses not found, 1 hold, 1 down.\r\n");
}

}  // namespace
}  // namespace torvex::testing
