// Whole runs with segments that give the list no point: an empty or
// unreadable segment does not take its net out of the list without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/list_bytes.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// The counterpart in most cases: one boss with one point, which must never be warned about.
const std::string kGood =
    "Boss,2:280/1\r\n,1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\r\n";

// Bytes as a broken transfer leaves them.
std::string random_bytes(size_t count) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated. The generator
  // is used directly because the standard fixes its sequence, while the results of the library's
  // distributions may differ between implementations.
  std::mt19937 random(24);
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(random() % 256);
  return bytes;
}

// Where the log shows the end of a segment's lines: the next segment's
// line of the same pass, or the figures after the pass.
size_t end_of_segment(const std::string& log, const std::string& pass, size_t from) {
  // The search starts one past from, because from is the start of the segment's own line of this
  // pass and would otherwise be found again.
  size_t next = log.find("# " + pass + ", ", from + 1);
  if (next != std::string::npos) return next;
  // For the last segment no such line follows, so the text after the pass is sought, which differs
  // between the two passes.
  size_t figures = log.find(pass == "Pass2" ? " Points read from " : "# Sorting bosses..", from);
  // The text found may stand in the middle of its line, so this goes back to the line's start. If
  // nothing is found the result is npos, which matches no warning's end and fails the caller's
  // check.
  return figures == std::string::npos ? figures : log.rfind('\n', figures) + 1;
}

// Each case lists its segments in reading order and those that must be warned about. The segments
// without points stand first in some cases and last in others, so a warning is checked both before
// another segment and before the figures. In the kill mask case 2:280/9 is absent from the
// nodelist written below, while 2:280/1 is in it.
TEST(SegmentWithoutPointsRun, WarnedAfterItsLines) {
  struct Segment {
    std::string name;
    std::string bytes;
  };
  struct Case {
    const char* what;
    std::vector<Segment> segments;
    std::vector<std::string> arguments;
    std::vector<std::string> warned;  // the segments that give no points
  } cases[] = {
      {"segments with points", {{"SEG.LST", kGood}, {"TWO.LST", "Boss,2:280/2\r\n,1,P,Town,Ann_Roe,-Unpublished-,300\r\n"}},
       {}, {}},
      {"an empty segment", {{"EMPTY.LST", ""}, {"SEG.LST", kGood}}, {}, {"EMPTY.LST"}},
      {"random bytes", {{"SEG.LST", kGood}, {"NOISE.LST", random_bytes(4000)}}, {}, {"NOISE.LST"}},
      {"a Boss line without points", {{"BOSS.LST", "Boss,2:280/5\r\n"}, {"SEG.LST", kGood}}, {}, {"BOSS.LST"}},
      {"every point line rejected",
       {{"SEG.LST", kGood}, {"ONEWORD.LST", "Boss,2:280/6\r\n,1,P,Town,Joe,-Unpublished-,300\r\n,2\r\n"}}, {},
       {"ONEWORD.LST"}},
      {"the boss left out by the kill mask", {{"GONE.LST", "Boss,2:280/9\r\n,1,P,Town,Ann_Roe,-Unpublished-,300\r\n"},
                                              {"SEG.LST", kGood}},
       {"n=NODELIST.129", "k=1"}, {"GONE.LST"}},
      {"check only, an empty segment", {{"EMPTY.LST", ""}, {"SEG.LST", kGood}}, {"*"}, {"EMPTY.LST"}},
      {"check only, random bytes", {{"NOISE.LST", random_bytes(4000)}}, {"*"}, {"NOISE.LST"}},
      {"check only, a point line that pass 1 rejects still counts", {{"BAD.LST", "Boss,2:280/1\r\nxx\r\n"}}, {"*"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FakePlatform platform;
    dir.write("NODELIST.129", "Zone,2\r\nHost,280\r\n,1\r\n,2\r\n,5\r\n,6\r\n");
    std::vector<std::string> args = {"-h", "-t", "-d", "-a", "l", "y=Test_List", "p=P28-LIST"};
    // The run gets -n unless the case names a nodelist itself.
    bool nodelist_named = false;
    for (const std::string& argument : c.arguments) nodelist_named |= argument.starts_with("n=");
    if (!nodelist_named) args.push_back("-n");
    args.insert(args.end(), c.arguments.begin(), c.arguments.end());
    for (const Segment& segment : c.segments) {
      dir.write(segment.name, segment.bytes);
      args.push_back("i=" + segment.name);
    }
    ASSERT_EQ(run_in(dir, platform, args), 0) << platform.console;

    // Only the first argument is looked at, so a check-only case must put its "*" there. Such a
    // run gives the warning in the first pass, a full run in the second.
    const bool check_only = !c.arguments.empty() && c.arguments[0] == "*";
    const std::string pass = check_only ? "Pass1" : "Pass2";
    // With the time stamps gone, a warning can be compared as a whole line, from its mark to its
    // CR LF.
    std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
    size_t warnings = 0;
    // Counts the warnings in the whole log, so that one for a segment that does have points makes
    // the total too high, even if the expected ones are all there.
    for (size_t at = log.find("Segment gives no points: "); at != std::string::npos;
         at = log.find("Segment gives no points: ", at + 1)) {
      ++warnings;
    }
    EXPECT_EQ(warnings, c.warned.size()) << log;
    for (const std::string& name : c.warned) {
      const std::string warning = "? Segment gives no points: " + name + "\r\n";
      size_t segment = log.find("# " + pass + (check_only ? ", scanning segment: " : ", reading segment: ") + name);
      ASSERT_NE(segment, std::string::npos) << log;
      // The search begins at the segment's own line, so a warning that came before it does not
      // count.
      size_t at = log.find(warning, segment);
      ASSERT_NE(at, std::string::npos) << log;
      // After the segment's own lines, before anything of the next segment.
      EXPECT_EQ(at + warning.size(), end_of_segment(log, pass, segment)) << log;
      // The console ends its lines with LF, the log with CR LF.
      EXPECT_NE(platform.console.find("Segment gives no points: " + name + "\n"), std::string::npos);
    }
  }
}

TEST(SegmentWithoutPointsRun, InTheSegmentsReport) {
  // The empty string stands for a full run and adds no argument; "*" makes the run check only.
  for (const char* check_only : {"", "*"}) {
    SCOPED_TRACE(check_only);
    TempDir dir;
    FakePlatform platform;
    std::filesystem::create_directory(dir.path() / "rep");
    platform.env["TORVEX_REPORTS"] = "rep";
    // The file is not empty, but a comment line alone gives no point either.
    dir.write("EMPTY.LST", ";A nothing here\r\n");
    dir.write("SEG.LST", kGood);
    std::vector<std::string> args = {"-n", "-h", "-t", "-d", "l", "y=Test_List", "p=P28-LIST", "i=EMPTY.LST",
                                     "i=SEG.LST"};
    if (*check_only) args.push_back(check_only);
    ASSERT_EQ(run_in(dir, platform, args), 0) << platform.console;
    std::string report = dir.read("rep/EMPTY.RPT");
    // The warning belongs to the pass that counts the points, so its heading changes with the
    // mode.
    const std::string heading = *check_only ? "Found while scanning the segment:"
                                            : "Found while merging the segment into the list:";
    // Here the problem has no line number and no quoted line, because it concerns the segment as a
    // whole.
    EXPECT_NE(report.find("1 problem, in the order found.\r\n\r\n" + heading +
                          "\r\n\r\nSegment gives no points: EMPTY.LST\r\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(dir.read("rep/SEG.RPT").find("Segment gives no points"), std::string::npos);
  }
}

}  // namespace
}  // namespace torvex::testing
