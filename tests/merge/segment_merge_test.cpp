/*
 * Writes small segment texts into a temporary directory, merges them and compares the list's
 * bytes, the console output, the point counters and the checksum with expected values. Most tests
 * are tables of MergeCase rows given to run_cases, which builds a MergeBench for a row, writes its
 * segments, applies its setup and only then merges. The rows use LF line ends, and to_crlf
 * converts both the input and the expected list, so the two always match in form. The tests at the
 * end drive the bench directly, because they need a fatal end, the unfiltered console or generated
 * input.
 */
#include "merge/segment_merge.h"

#include <functional>
#include <gtest/gtest.h>

#include "base/fatal.h"
#include "merge/merge_fixture.h"
#include "scan/segment_format.h"

namespace torvex::testing {
namespace {

// Lines the field checks leave unchanged.
const std::string P1 = ",1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA";
// The point number must stay one digit: the St. Louis table cuts off ",2" with substr(2) to put
// "Point,2" in its place, and caret(2) has to fall on the number.
const std::string P2 = ",2,Point_Two,Town,Ann_Roe,7-812-555-1234,9600,XA";
// P3 ends with the speed, so the tables also cover a line with one field less than P1 and P2.
const std::string P3 = ",3,Point_Three,Town,Bob_Poe,-Unpublished-,9600";

// One table row, filled by aggregate initialization, so the order of the fields matters. A row
// that needs no special settings simply leaves out the last one.
struct MergeCase {
  const char* what;
  // The position gives the file name: the first text becomes SEG1.LST, the second SEG2.LST, which
  // is the name no_points expects in the problems.
  std::vector<std::pair<std::string, int16_t>> segments;  // texts with LF line ends, and formats
  std::string list;                                      // LF line ends
  std::string problems;                                  // console output but the "Pass2" lines
  // A point line skipped for its own fault still counts as read, and so do points under an
  // excluded boss. Points under a killed boss do not: that row holds three point lines and expects
  // 1 read, 1 written.
  int32_t read, written;
  // Runs after the segments are written and before the merge, so it can change settings and enter
  // bosses.
  std::function<void(MergeBench&)> setup = nullptr;
};

// Copies the console line by line and leaves out the progress lines, so that a row states just its
// problems. LogsEachSegment checks the progress lines themselves.
std::string without_pass_lines(const std::string& console) {
  std::string result;
  size_t start = 0;
  while (start < console.size()) {
    size_t end = console.find('\n', start);
    // A last line without LF ends at the last character. For "ab", end is 1, the line gets length
    // 2 and start becomes 2, which ends the loop; npos would not work in these sums.
    if (end == std::string::npos) end = console.size() - 1;
    // The length takes in the LF, so kept lines are joined again exactly as they were printed.
    std::string_view line(console.data() + start, end + 1 - start);
    if (!line.starts_with("Pass2, reading segment: ")) result += line;
    start = end + 1;
  }
  return result;
}

void run_cases(const std::vector<MergeCase>& cases) {
  for (const MergeCase& c : cases) {
    // A bench per row keeps settings, counters, the boss table and the written files of one row
    // away from the next.
    MergeBench bench;
    for (size_t i = 0; i < c.segments.size(); ++i) {
      bench.segment("SEG" + std::to_string(i + 1) + ".LST", to_crlf(c.segments[i].first), c.segments[i].second);
    }
    // An empty std::function tests as false, so rows without a setup are merged with the settings
    // of a fresh context.
    if (c.setup) c.setup(bench);
    // The merge has to come before the checks below, as it fills the console, the counters and the
    // checksum. It closes the list before reading it back, so the comparison is with the bytes on
    // disk.
    std::string list = bench.merge();
    EXPECT_EQ(list, to_crlf(c.list)) << c.what;
    EXPECT_EQ(without_pass_lines(bench.platform.console), c.problems) << c.what;
    EXPECT_EQ(bench.ctx->list.points_read, c.read) << c.what;
    EXPECT_EQ(bench.ctx->list.points_written, c.written) << c.what;
    // The running checksum is compared with a CRC computed separately from the finished file. This
    // matters most where a boss is taken out again: the checksum must then no longer include the
    // bytes that were removed.
    EXPECT_EQ(bench.ctx->list.checksum.value(*bench.ctx->list.file), MergeBench::crc_of(list)) << c.what;
  }
}

// Builds the marker line under an echoed input line. Columns count from 1: caret(1) gives the mark
// alone, caret(5) puts four blanks before it, under the comma of "BOSS,". A column below 1 is not
// allowed, as the length would wrap to a huge size_t.
std::string caret(int column) { return std::string(static_cast<size_t>(column - 1), ' ') + "^\n"; }

// The warning after the lines of a segment that gives the list no point.
std::string no_points(int segment) { return "Segment gives no points: SEG" + std::to_string(segment) + ".LST\n"; }

// A boss without points is removed only when the next boss line arrives, so the warning carries
// that later line's number, and in a later segment the count starts again at 1. With no boss after
// him he stays. A boss does not reach into the next segment: points at its start are refused until
// a Boss line comes.
TEST(SegmentMerge, BossFormatLines) {
  // In the row with 2:280/22222 the removed text is longer than what replaces it, so the list must
  // be shortened and not just overwritten, or the tail of the old bytes would follow 2:280/3.
  run_cases({
      {"boss and points", {{"Boss,2:280/1\n" + P1 + "\n" + P2 + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n" + P2 + "\n", "", 2, 2},
      {"net and node only, any letter case", {{"BOSS,280/30\n" + P1 + "\n", kFormatBoss}}, "",
       "Line number 1 : Boss in exclude list, all his ponts skipped : 2:280/30\nBOSS,280/30\n" + caret(5) +
           no_points(1),
       1, 0,
       [](MergeBench& b) { b.ctx->settings.point_exclude_list = {{2, 280, 30, 0}}; }},
      {"comments, empty lines and leading blanks",
       {{";S Segment\n;E Europe\nBoss,2:280/1\n\n  " + P2 + "\n;A x\n" + P1 + "\n", kFormatBoss}},
       ";E Europe\n;\nBoss,2:280/1\n" + P1 + "\n", "", 1, 1},
      {"a boss without points is taken out",
       {{"Boss,2:280/1\n" + P1 + "\n" + P2 + "\nBoss,2:280/2\nBoss,2:280/3\n" + P3 + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n" + P2 + "\n;\nBoss,2:280/3\n" + P3 + "\n",
       "Line number 5 : Warning: Boss without points : 2:280/2\nOffending line skipped\n", 3, 3},
      {"bytes of a longer removed boss do not stay behind",
       {{"Boss,2:280/1\n" + P1 + "\nBoss,2:280/22222\n;E removed with its boss\nBoss,2:280/3\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n;\nBoss,2:280/3\n",
       "Line number 5 : Warning: Boss without points : 2:280/22222\nOffending line skipped\n", 1, 1},
      {"the last boss keeps his place without points",
       {{"Boss,2:280/1\n" + P1 + "\n", kFormatBoss}, {"Boss,2:280/2\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n;\nBoss,2:280/2\n", no_points(2), 1, 1},
      {"a boss without points at the end of a segment goes with the next segment's boss",
       {{"Boss,2:280/1\n", kFormatBoss}, {"Boss,2:280/2\n" + P1 + "\n", kFormatBoss}},
       ";\nBoss,2:280/2\n" + P1 + "\n",
       no_points(1) + "Line number 1 : Warning: Boss without points : 2:280/1\nOffending line skipped\n", 1, 1},
      {"faulty boss line drops its points",
       {{"Boss,2:280/1\n" + P1 + "\nBoss,x\n" + P2 + "\nHold,5,a\nBoss,2:280/3\n" + P3 + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n;\nBoss,2:280/3\n" + P3 + "\n",
       "Line number 3 : Faulty BOSS line, all his points skipped.\nBoss,x\n" + caret(6), 2, 2},
      {"points before the first boss line are dropped",
       {{"Boss,2:280/1\n" + P1 + "\n", kFormatBoss}, {P2 + "\n" + P3 + "\nBoss,2:280/2\n" + P1 + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n;\nBoss,2:280/2\n" + P1 + "\n",
       "Line number 1 : Faulty BOSS line, all his points skipped.\n" + P2 + "\n^\n", 4, 2},
      {"a tab before the boss address and a remark after it",
       {{"Boss,\t2:280/1;\xCD\xCD\n" + P1 + "\n", kFormatBoss}}, ";\nBoss,2:280/1\n" + P1 + "\n",
       "Line number 1 : Warning: Leading space(s) removed:   2:280/1;\xCD\xCD\nBoss,  2:280/1;\xCD\xCD\n" + caret(6) +
           "Line number 1 : Text after boss address removed: ;\xCD\xCD\nBoss,2:280/1;\xCD\xCD\n" + caret(13),
       1, 1},
      {"point number without comma", {{"Boss,2:280/1\n,12x,Sys,Town,Joe_Doe\n,,Sys\n" + P1 + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n",
       "Line number 2 : Error: comma required.\n,12x,Sys,Town,Joe_Doe\n" + caret(4) +
           "Offending line skipped\n"
           "Line number 3 : Error: comma required.\n,,Sys\n" + caret(2) + "Offending line skipped\n",
       3, 1},
  });
}

// "Point" is taken off silently, and node keywords go with a message in any letter case, after
// which the line is handled as a point. Anything else, "POINT" in capitals included, rejects the
// whole line, which then does not count as read.
TEST(SegmentMerge, KeywordLines) {
  // Starts with the comma so that a keyword can be put directly before it; substr(2) drops ",3" to
  // give the same line another number.
  const std::string rest = ",3,Point_Three,Town,Bob_Poe,-Unpublished-,9600";
  // Points of their own: one number twice under a boss is a problem of its own.
  const std::string rest4 = ",4" + rest.substr(2), rest5 = ",5" + rest.substr(2), rest6 = ",6" + rest.substr(2);
  // "Hold" without a comma shows the order of the steps: the keyword is removed first, and the
  // empty rest then fails the comma check. That line counts as read, hence 2 read and 1 written.
  run_cases({
      {"Point keyword", {{"Boss,2:280/1\nPoint" + rest + "\n", kFormatBoss}}, ";\nBoss,2:280/1\n" + rest + "\n", "",
       1, 1},
      {"node keywords are removed",
       {{"Boss,2:280/1\nHold" + rest + "\npvt" + rest4 + "\nDOWN" + rest5 + "\nKenl" + rest6 + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + rest + "\n" + rest4 + "\n" + rest5 + "\n" + rest6 + "\n",
       "Line number 2 : Invalid keyword removed: Hold\nHold" + rest + "\n^\n" +
           "Line number 3 : Invalid keyword removed: pvt\npvt" + rest4 + "\n^\n" +
           "Line number 4 : Invalid keyword removed: DOWN\nDOWN" + rest5 + "\n^\n" +
           "Line number 5 : Invalid keyword removed: Kenl\nKenl" + rest6 + "\n^\n",
       4, 4},
      {"other keywords are rejected", {{"Boss,2:280/1\nHub" + rest + "\nPOINT" + rest + "\nJunk\n" + P1 + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n",
       "Line number 2 : Line rejected, keyword unvalid: Hub\nHub" + rest + "\n^\n" +
           "Line number 3 : Line rejected, keyword unvalid: POINT\nPOINT" + rest + "\n^\n" +
           "Line number 4 : Line rejected, keyword unvalid: Junk\nJunk\n^\n",
       1, 1},
      {"keyword without comma leaves an empty line", {{"Boss,2:280/1\nHold\n" + P1 + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n",
       "Line number 2 : Invalid keyword removed: Hold\nHold\n^\nLine number 2 : Error: comma required.\n\n ^\n"
       "Offending line skipped\n",
       2, 1},
      {"long keyword is cut", {{"Boss,2:280/1\n" + std::string(40, 'K') + rest + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n",
       "Line number 2 : Line rejected, keyword unvalid: " + std::string(36, 'K') + "\n" + std::string(40, 'K') +
           rest + "\n^\n" + no_points(1),
       0, 0},
      {"unconverted FidoUser lines are keyword lines",
       {{"Doe, John   2:280/1.1\n", kFormatFidoUser}},
       "", "Line number 1 : Line rejected, keyword unvalid: Doe\nDoe, John   2:280/1.1\n^\n" + no_points(1), 0, 0,
       [](MergeBench& b) { b.ctx->settings.pcmerge_path = kNeverConvertMark; }},
  });
}

// In an exclude entry the fourth number is the point, and 0 means the boss himself: {2, 280, 1, 2}
// drops one point, {2, 280, 1, 0} drops the boss with all his points. Exclusion is reported, while
// killing by the mask prints nothing.
TEST(SegmentMerge, ExcludeListsAndKillMask) {
  run_cases({
      {"excluded point", {{"Boss,2:280/1\n" + P1 + "\n" + P2 + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n",
       "Line number 3 : Warning: Nodenumber rejected : 2:280/1.2\n" + P2 + "\n" + caret(2), 2, 1,
       [](MergeBench& b) { b.ctx->settings.point_exclude_list = {{2, 280, 1, 2}}; }},
      {"excluded boss", {{"Boss,2:280/1\n" + P1 + "\n" + P2 + "\nBoss,2:280/2\n" + P3 + "\n", kFormatBoss}},
       ";\nBoss,2:280/2\n" + P3 + "\n",
       "Line number 1 : Boss in exclude list, all his ponts skipped : 2:280/1\nBoss,2:280/1\n" + caret(5), 3, 1,
       [](MergeBench& b) { b.ctx->settings.point_exclude_list = {{2, 280, 1, 0}}; }},
      {"killed boss leaves no trace",
       {{"Boss,2:280/1\n" + P1 + "\nBoss,2:280/2\n" + P2 + "\nBoss,2:280/3\n" + P3 + "\n", kFormatBoss}},
       ";\nBoss,2:280/2\n" + P2 + "\n", "", 1, 1,
       [](MergeBench& b) {
         // With 1 | 4 the boss missing from the nodelist and the one that is down are dropped,
         // while the one on hold stays.
         b.ctx->settings.kill_mask = 1 | 4;
         // The bench runs pass 2 without reading a nodelist, so the statuses the mask is tested
         // against are entered by hand.
         b.boss(2, 280, 1, kNotInNodelist);
         b.boss(2, 280, 2, kInNodelist | kHold);
         b.boss(2, 280, 3, kInNodelist | kDown);
       }},
      {"kill mask 8 selects nothing", {{"Boss,2:280/1\n" + P1 + "\n", kFormatBoss}}, ";\nBoss,2:280/1\n" + P1 + "\n",
       "", 1, 1,
       [](MergeBench& b) {
         b.ctx->settings.kill_mask = 8;
         // He carries all three statuses, so a mask that selected by even one of them would drop
         // him and fail the row.
         b.boss(2, 280, 1, kNotInNodelist | kHold | kDown);
       }},
  });
}

// A one-word name is refused unless the setting or the single-word list, compared without regard
// to letter case, lets it through with a warning. For the exclude list blanks count as underscores
// and leading ones are ignored, so " Joe Doe" matches "joe_doe".
TEST(SegmentMerge, SysopNames) {
  // The name begins in column 19, which explains the carets: one-word messages mark its last
  // character (21 for "Joe", 23 for "Sysop"), rejected and empty names its first column.
  auto with_sysop = [](const std::string& sysop) { return ",1,Point_One,Town," + sysop + ",-Unpublished-,9600"; };
  const std::string boss = "Boss,2:280/1\n";
  run_cases({
      {"one word", {{boss + with_sysop("Joe") + "\n" + P2 + "\n", kFormatBoss}}, ";\n" + boss + P2 + "\n",
       "Line number 2 : Sysop name is one word only: Joe\n" + with_sysop("Joe") + "\n" + caret(21) +
           "Offending line skipped\n",
       2, 1},
      {"one word allowed", {{boss + with_sysop("Joe") + "\n", kFormatBoss}}, ";\n" + boss + with_sysop("Joe") + "\n",
       "Line number 2 : Warning: Sysop name is one word only: Joe\n" + with_sysop("Joe") + "\n" + caret(21), 1, 1,
       [](MergeBench& b) { b.ctx->settings.single_word_names_allowed = true; }},
      {"one word in the single-word list", {{boss + with_sysop("Sysop") + "\n", kFormatBoss}},
       ";\n" + boss + with_sysop("Sysop") + "\n",
       "Line number 2 : Warning: Sysop name is one word only: Sysop\n" + with_sysop("Sysop") + "\n" + caret(23), 1, 1,
       [](MergeBench& b) { b.ctx->settings.single_word_list = {"SYSOP"}; }},
      {"trailing underscore is no second word", {{boss + with_sysop("Joe_") + "\n", kFormatBoss}}, ";\n" + boss,
       "Line number 2 : Sysop name is one word only: Joe_\n" + with_sysop("Joe_") + "\n" + caret(22) +
           "Offending line skipped\n" + no_points(1),
       1, 0},
      {"underscores only", {{boss + with_sysop("___") + "\n", kFormatBoss}}, ";\n" + boss,
       "Line number 2 : Warning: Name rejected : ___\n" + with_sysop("___") + "\n" + caret(19) +
           "Offending line skipped\n" + no_points(1),
       1, 0},
      {"empty field", {{boss + with_sysop("") + "\n", kFormatBoss}}, ";\n" + boss,
       "Line number 2 : Warning: Empty Name rejected : \n" + with_sysop("") + "\n" + caret(19) +
           "Offending line skipped\n" + no_points(1),
       1, 0},
      {"too few fields", {{boss + ",1,Point_One\n", kFormatBoss}}, ";\n" + boss,
       "Line number 2 : Warning: Empty Name rejected : \n,1,Point_One\n" + caret(13) + "Offending line skipped\n" +
           no_points(1),
       1, 0},
      {"excluded name after leading blanks", {{boss + with_sysop(" Joe Doe") + "\n", kFormatBoss}}, ";\n" + boss,
       "Line number 2 : Warning: Name rejected : _Joe_Doe\n" + with_sysop(" Joe Doe") + "\n" + caret(19) +
           "Offending line skipped\n" + no_points(1),
       1, 0, [](MergeBench& b) { b.ctx->settings.name_exclude_list = {"joe_doe"}; }},
  });
}

// Here the boss address is put together from the node lines and written as a Boss line. Zone,3
// gives 3:3/0, Region,28 after it 3:28/0, and Host,512 with Hold,77 gives 2:512/77; points before
// any node line go to 2:280/0. A Host line followed directly by its nodes causes no warning about
// node 0.
TEST(SegmentMerge, StLouisPointFormat) {
  // This is "Point" followed by P1, so the list is expected to hold P1 once the keyword is gone.
  const std::string point = "Point,1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA";
  run_cases({
      {"node lines give Boss lines",
       {{"Zone,2,Europe\nHost,512,Net\nHold,77,Node\n" + point + "\n,78,Node\nPoint,2" + P2.substr(2) + "\n",
         kFormatPoint}},
       ";\nBoss,2:512/77\n" + P1 + "\n;\nBoss,2:512/78\n" + P2 + "\n", "", 2, 2},
      {"boss comma mode 2", {{"Host,512,Net\nHold,77,Node\n" + point + "\n", kFormatPoint}},
       ";\nBoss,2:512/77,\n" + P1 + "\n", "", 1, 1,
       [](MergeBench& b) { b.ctx->settings.boss_comma_mode = 2; }},
      {"points before any node line", {{point + "\nZone,3,Z\n" + point + "\nRegion,28,R\n" + point + "\n", kFormatPoint}},
       ";\nBoss,2:280/0\n" + P1 + "\n;\nBoss,3:3/0\n" + P1 + "\n;\nBoss,3:28/0\n" + P1 + "\n", "", 3, 3},
      {"other lines are dropped", {{"Host,512\nBoss,2:1/1\n,1,Node\nJunk,2,x\n;E kept\n" + point + "\n", kFormatPoint}},
       ";\nBoss,2:512/1\n;E kept\n" + P1 + "\n", "", 1, 1},
      {"node without points is taken out", {{"Host,512\n,1,Node\n,2,Node\n" + point + "\n", kFormatPoint}},
       ";\nBoss,2:512/2\n" + P1 + "\n",
       "Line number 3 : Warning: Boss without points : 2:512/1\nOffending line skipped\n", 1, 1},
  });
}

TEST(SegmentMerge, DuplicatePointNumbers) {
  const std::string boss1 = "Boss,2:280/1\n", boss2 = "Boss,2:280/2\n";
  // Same number as P1 but another name, so the list shows which of the two lines was kept.
  const std::string other1 = ",1,Other_One,Town,Ann_Roe,-Unpublished-,9600";
  // The number is given as the message prints it, without leading zeros, and the echo as the
  // segment has it: "1" for a line that starts with ",001".
  auto duplicate = [](int line, const std::string& number, const std::string& echo) {
    return "Line number " + std::to_string(line) + " : Duplicate point number: " + number + "\n" + echo + "\n" +
           caret(2) + "Offending line skipped\n";
  };
  run_cases({
      {"the second line of a number is skipped, the first stays",
       {{boss1 + P1 + "\n" + other1 + "\n" + P2 + "\n", kFormatBoss}}, ";\n" + boss1 + P1 + "\n" + P2 + "\n",
       duplicate(3, "1", other1), 3, 2},
      {"numbers are compared as numbers", {{boss1 + P1 + "\n,001" + other1.substr(2) + "\n", kFormatBoss}},
       ";\n" + boss1 + P1 + "\n", duplicate(3, "1", ",001" + other1.substr(2)), 2, 1},
      {"each Boss line has a block of its own, the same boss twice too",
       {{boss1 + P1 + "\n" + boss2 + P1 + "\n", kFormatBoss}, {boss1 + other1 + "\n", kFormatBoss}},
       ";\n" + boss1 + P1 + "\n;\n" + boss2 + P1 + "\n;\n" + boss1 + other1 + "\n", "", 3, 3},
      {"a line that was not written does not count",
       {{boss1 + ",1,Point_One,Town,Joe,-Unpublished-,9600\n" + P1 + "\n", kFormatBoss}}, ";\n" + boss1 + P1 + "\n",
       "Line number 2 : Sysop name is one word only: Joe\n,1,Point_One,Town,Joe,-Unpublished-,9600\n" + caret(21) +
           "Offending line skipped\n",
       2, 1},
      {"St. Louis point format", {{"Host,512\n,77,Node\nPoint" + P1 + "\nPoint" + other1 + "\n", kFormatPoint}},
       ";\nBoss,2:512/77\n" + P1 + "\n", duplicate(4, "1", other1), 2, 1},
  });
}

// In query mode these problems end in "Line rejected by operator" where the other tables expect
// "Offending line skipped". The faulty boss line also gets another wording, and the points below
// it are dropped as before.
TEST(SegmentMerge, QueryModeRejections) {
  auto query = [](MergeBench& b) { b.ctx->settings.query_mode = true; };
  const std::string joe = ",1,Point_One,Town,Joe,-Unpublished-,9600";
  run_cases({
      {"faulty boss line", {{"Boss,x\n" + P1 + "\nBoss,2:280/2\n" + P2 + "\n", kFormatBoss}},
       ";\nBoss,2:280/2\n" + P2 + "\n",
       "Line number 1 : Faulty BOSS line, no boss, no points.\nBoss,x\n" + caret(6) + "Line rejected by operator\n", 1,
       1, query},
      {"comma required", {{"Boss,2:280/1\n,1x\n" + P1 + "\n", kFormatBoss}}, ";\nBoss,2:280/1\n" + P1 + "\n",
       "Line number 2 : Error: comma required.\n,1x\n" + caret(3) + "Line rejected by operator\n", 2, 1, query},
      {"duplicate point number", {{"Boss,2:280/1\n" + P1 + "\n" + P1 + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n",
       "Line number 3 : Duplicate point number: 1\n" + P1 + "\n" + caret(2) + "Line rejected by operator\n", 2, 1, query},
      {"one-word name allowed but rejected", {{"Boss,2:280/1\n" + joe + "\n" + P1 + "\n", kFormatBoss}},
       ";\nBoss,2:280/1\n" + P1 + "\n",
       "Line number 2 : Warning: Sysop name is one word only: Joe\n" + joe + "\n" + caret(21) +
           "Line rejected by operator\n",
       2, 1,
       [](MergeBench& b) {
         // Both settings are needed: with the name allowed, the line is normally written after a
         // warning (see SysopNames), and query mode lets the same warning end in a rejection.
         b.ctx->settings.query_mode = true;
         b.ctx->settings.single_word_names_allowed = true;
       }},
  });
}

TEST(SegmentMerge, MissingSegmentEndsTheRun) {
  MergeBench bench;
  // Sets the list directly and not through segment(), which would create the file.
  bench.ctx->settings.segment_list = {"GONE.LST"};
  try {
    bench.merge();
    // Reached only if the merge returns normally, since the fatal end arrives here as an
    // exception.
    FAIL() << "no fatal end";
  } catch (const FatalExit& fatal) {
    EXPECT_EQ(fatal.code, 15);
  }
  // The whole console is compared: the segment is opened before its "Pass2" line is printed, so no
  // such line may appear.
  EXPECT_EQ(bench.platform.console, "Error opening input point list: GONE.LST\nTorvex aborted.\n");
}

TEST(SegmentMerge, LogsEachSegment) {
  MergeBench bench;
  // An empty segment whose format was not recognized must not stop the run; it only gets the
  // message about missing points.
  bench.segment("A.LST", "", kFormatUnknown);
  bench.segment("B.LST", to_crlf("Boss,2:280/1\n" + P1 + "\n"), kFormatBoss);
  EXPECT_EQ(bench.merge(), to_crlf(";\nBoss,2:280/1\n" + P1 + "\n"));
  EXPECT_EQ(bench.platform.console,
            "Pass2, reading segment: A.LST \nSegment gives no points: A.LST\nPass2, reading segment: B.LST \n");
}

// Feeds in pseudo-random bytes, a line of a megabyte, an end-of-file mark and a NUL byte. The
// exact list is not spelled out; the checks cover the checksum, the line form and what follows the
// bad input.
TEST(SegmentMerge, BadInputIsReadSafely) {
  MergeBench bench;
  std::string junk;
  for (uint32_t i = 0; i < 200000; ++i) {
    // The product wraps modulo 2^32, which is defined for unsigned numbers, and its top byte is
    // taken: 158 for i = 1, 60 for i = 2. The bytes are therefore the same in every run.
    uint32_t byte = (i * 2654435761u) >> 24;
    // Byte 26 is the end-of-file mark and would end the segment inside the junk, leaving the huge
    // line and the lines after it untested.
    junk += static_cast<char>(byte == 26 ? 'x' : byte);
  }
  std::string huge(1 << 20, 'y');
  // The literal is split after \x1a because the letters "af" of "after" would otherwise be read as
  // further hex digits.
  bench.segment("JUNK.LST", "Boss,2:280/1\r\n" + junk + "\r\n," + huge + "\r\n" + P1 + "\r\n,2,A\x1a" "after", kFormatBoss);
  // The length 28 (14 for each of the two lines with CR LF) is given because a string built from
  // the bare literal would stop at the NUL.
  bench.segment("NUL.LST", std::string("Boss,2:280/2\r\n,1,a\0b,c,D_E\r\n", 28) + P1, kFormatBoss);
  std::string list = bench.merge();
  EXPECT_EQ(bench.ctx->list.checksum.value(*bench.ctx->list.file), MergeBench::crc_of(list));
  EXPECT_EQ(list.find("after"), std::string::npos);
  // P1 directly after the boss shows that the line with the NUL was not written, and that a last
  // line without a line end gets one in the list.
  EXPECT_NE(list.find(to_crlf(";\nBoss,2:280/2\n" + P1 + "\n")), std::string::npos);
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find("\r\n", start);
    // This has to be an ASSERT: after npos, end + 2 would wrap to 1 and the loop would start over
    // without end.
    ASSERT_NE(end, std::string::npos);
    // The limit of 255 characters leaves out the CR LF.
    EXPECT_LE(end - start, 255u);
    start = end + 2;
  }
}

// 200 segments of 50 bosses with one point each give the 10000 points checked at the end. P1 can
// serve everywhere because point numbers start afresh with each Boss line.
TEST(SegmentMerge, ManySegmentsAndBosses) {
  MergeBench bench;
  std::string expected;
  for (int s = 0; s < 200; ++s) {
    std::string text;
    for (int b = 0; b < 50; ++b) {
      std::string boss = format_text("Boss,2:%d/%d\n", s + 1, b + 1);
      text += boss + P1 + "\n";
      // Collected in the order of input, so the comparison also shows that the merge keeps the
      // order of segments and bosses.
      expected += ";\n" + boss + P1 + "\n";
    }
    bench.segment(format_text("S%d.LST", s), to_crlf(text), kFormatBoss);
  }
  EXPECT_EQ(bench.merge(), to_crlf(expected));
  EXPECT_EQ(bench.ctx->list.points_written, 10000);
}

}  // namespace
}  // namespace torvex::testing
