// Whole runs with reports to the bosses asked for through the environment:
// text reports, netmail messages read back by their byte layout, the
// variables' faults, and the outputs of a run left as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/stored_message.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

std::string dos(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// No converter directory is given, because the segments of these runs are in boss format and need
// no conversion.
const std::vector<std::string> kOptions = {"-n", "-h", "-t", "-d", "l", "y=Test_List", "p=P28-LIST"};

// A segment with problems of both passes, a boss without points and repairs.
const std::string kProblemSegment =
    ";A two bosses\n"
    "Boss,2:512/100\n"
    ",1,Point_One,Town,Joe_Doe,31_30_5559876,9600,XA\n"
    ",2x,Bad,Town,Ann_Roe,-Unpublished-,9600\n"
    ",0,Zero,Town,Al_Doe,-Unpublished-,9600\n"
    ",3,Three,Town,Joe,-Unpublished-,9600\n"
    "Hub,4,Four,Town,Bob_Poe,-Unpublished-,9600\n"
    "Boss,2:512/200\n"
    "Boss,2:512/300\n"
    ",1,P,Town,Kim_Loe,-Unpublished-,9600\n";
const std::string kCleanSegment = "Boss,2:280/1\n,1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\n";

// Each test starts with a faulty and a clean segment. Their file times are set by hand because the
// reports print them; without that the expected text would depend on when the test runs.
struct ReportRun : ::testing::Test {
  TempDir dir;
  FakePlatform platform;

  void SetUp() override {
    dir.write("SEG512.LST", dos(kProblemSegment));
    dir.write("CLEAN.LST", dos(kCleanSegment));
    dir.set_mtime("SEG512.LST", epoch_seconds(2007, 9, 28, 18, 30));
    // The hour 9 checks the padding of the time: the report shows 09:05, while the day in
    // "2-Oct-2007" has no leading zero.
    dir.set_mtime("CLEAN.LST", epoch_seconds(2007, 9, 29, 9, 5));
    std::filesystem::create_directory(dir.path() / "rep");
    std::filesystem::create_directory(dir.path() / "net");
  }
  int run(const std::vector<std::string>& segments) {
    std::vector<std::string> args = kOptions;
    for (const std::string& s : segments) args.push_back("i=" + s);
    return run_in(dir, platform, args);
  }
  // An ASSERT cannot be used in a function that returns a value, so an unreadable message is
  // recorded as a failure and an empty one is returned. The caller goes on and its own checks may
  // fail as well.
  StoredMessage message(const std::string& name) {
    std::optional<StoredMessage> m = read_stored_message(dir.read(name));
    EXPECT_TRUE(m.has_value()) << name;
    return m.value_or(StoredMessage{});
  }
};

// Both reports open with these lines. The title Test_List appears with a blank for the underscore.
// Day 278 of 2007 is Friday 5 October, three days after the run time the reports show.
const std::string kHead =
    "TORVEX 1.07 beta 2007.08.02, report on a pointlist segment\n"
    "\n"
    "Pointlist        : Test List, day number 278\n";

TEST_F(ReportRun, TextReportsByteForByte) {
  // The variable has to be set before run(), and its value names the directory made in SetUp. A
  // report takes the name of its segment with .RPT in place of .LST.
  platform.env["TORVEX_REPORTS"] = "rep";
  ASSERT_EQ(run({"SEG512.LST", "CLEAN.LST"}), 0) << platform.console;

  EXPECT_EQ(dir.read("rep/SEG512.RPT"),
            dos(kHead +
                "Segment          : SEG512.LST, 28-Sep-2007 18:30, 313 bytes\n"
                "Run              : 2-Oct-2007 12:00\n"
                "\n"
                "Lines read       : 10\n"
                "Points written   : 3\n"
                "Points skipped   : 2\n"
                "Lines repaired   : 1\n"
                "Bosses left out  : 0 not in the nodelist, 0 Hold, 0 Down, 0 excluded, 1 without points\n"
                "\n"
                "6 problems, in the order found.\n"
                "\n"
                "Found while scanning the segment:\n"
                "\n"
                "Line number 5 : 0 is not a legal pointnumber.\n"
                ",0,Zero,Town,Al_Doe,-Unpublished-,9600\n"
                " ^\n"
                "Offending line skipped\n"
                "\n"
                "Found while merging the segment into the list:\n"
                "\n"
                "Line number 3 : Error in phone nr; forced Unpublished: 31_30_5559876\n"
                ",1,Point_One,Town,Joe_Doe,31_30_5559876,9600,XA\n"
                "                            ^\n"
                "Line repaired\n"
                "\n"
                "Line number 4 : Error: comma required.\n"
                ",2x,Bad,Town,Ann_Roe,-Unpublished-,9600\n"
                "  ^\n"
                "Offending line skipped\n"
                "\n"
                "Line number 6 : Sysop name is one word only: Joe\n"
                ",3,Three,Town,Joe,-Unpublished-,9600\n"
                "                ^\n"
                "Offending line skipped\n"
                "\n"
                "Line number 7 : Line rejected, keyword unvalid: Hub\n"
                "Hub,4,Four,Town,Bob_Poe,-Unpublished-,9600\n"
                "^\n"
                "Offending line skipped\n"
                "\n"
                "Line number 9 : Warning: Boss without points : 2:512/200\n"
                "Offending line skipped\n"));
  // A segment without problems gets a report too, with its counts and a closing sentence in place
  // of the problem list.
  EXPECT_EQ(dir.read("rep/CLEAN.RPT"),
            dos(kHead +
                "Segment          : CLEAN.LST, 29-Sep-2007 09:05, 63 bytes\n"
                "Run              : 2-Oct-2007 12:00\n"
                "\n"
                "Lines read       : 2\n"
                "Points written   : 1\n"
                "Points skipped   : 0\n"
                "Lines repaired   : 0\n"
                "Bosses left out  : 0 not in the nodelist, 0 Hold, 0 Down, 0 excluded, 0 without points\n"
                "\n"
                "No problems found in this segment.\n"));
}

}  // namespace
}  // namespace torvex::testing
