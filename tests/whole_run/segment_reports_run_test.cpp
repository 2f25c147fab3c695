// Whole runs with reports to the bosses asked for through the environment:
// text reports, netmail messages read back by their byte layout, the
// variables' faults, and the outputs of a run left as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/list_bytes.h"
#include "support/stored_message.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// The options that each run in this file starts from; the segments follow as i= items. The
// underscore in y=Test_List becomes a blank in the reports' title, and p=P28-LIST is the base name
// of the list, so the list for day 278 is P28-LIST.278.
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
// One boss and one point without any problem. With CR LF it is 14 + 49 = 63 bytes, the size its
// report must show, so a change to this text changes that figure too.
const std::string kCleanSegment = "Boss,2:280/1\n,1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\n";

// Googletest builds a fresh fixture for each test, so files, variables and console text never pass
// from one test to another. Within a test they do stay: a second run sees the messages and reports
// of the first.
struct ReportRun : ::testing::Test {
  TempDir dir;
  FakePlatform platform;

  void SetUp() override {
    dir.write("SEG512.LST", to_crlf(kProblemSegment));
    dir.write("CLEAN.LST", to_crlf(kCleanSegment));
    // The reports print these file times in their Segment line, so they are set to fixed values
    // instead of the moment the test writes the files.
    dir.set_mtime("SEG512.LST", epoch_seconds(2007, 9, 28, 18, 30));
    dir.set_mtime("CLEAN.LST", epoch_seconds(2007, 9, 29, 9, 5));
    // Both directories have to exist before a run, because a setting that names a missing one ends
    // the run with status 22.
    std::filesystem::create_directory(dir.path() / "rep");
    std::filesystem::create_directory(dir.path() / "net");
  }
  // Runs with the shared options and one i= item for each segment, in the order given, and returns
  // the exit status. Variables must be put in platform.env before the call.
  int run(const std::vector<std::string>& segments) {
    std::vector<std::string> args = kOptions;
    for (const std::string& s : segments) args.push_back("i=" + s);
    return run_in(dir, platform, args);
  }
  // Reads a message back from its bytes. The check is an EXPECT because an ASSERT cannot be used
  // in a function that returns a value; a message that does not parse is reported by name and
  // comes back empty, so the caller's own checks go on without touching an empty optional.
  StoredMessage message(const std::string& name) {
    std::optional<StoredMessage> m = read_stored_message(dir.read(name));
    EXPECT_TRUE(m.has_value()) << name;
    return m.value_or(StoredMessage{});
  }
};

// The head that both text reports share. The run is on 2 October 2007, but day number 278 is 5
// October, the Friday for which the list is made.
const std::string kHead =
    "TORVEX 1.07 beta 2007.08.02, report on a pointlist segment\n"
    "\n"
    "Pointlist        : Test List, day number 278\n";

// Two segments in one run show that the figures start again for each report: the six problems of
// the first leave no trace in the second.
TEST_F(ReportRun, TextReportsByteForByte) {
  platform.env["TORVEX_REPORTS"] = "rep";
  ASSERT_EQ(run({"SEG512.LST", "CLEAN.LST"}), 0) << platform.console;

  EXPECT_EQ(dir.read("rep/SEG512.RPT"),
            to_crlf(kHead +
                "Segment          : SEG512.LST, 28-Sep-2007 18:30, 313 bytes\n"
                "Run              : 2-Oct-2007 12:00\n"
                "\n"
                "Lines read       : 10\n"
                "Points written   : 3\n"
                "Points skipped   : 2\n"
                "Lines repaired   : 1\n"
                "Lines normalised : 0\n"
                "Bosses left out  : 0 not in the nodelist, 0 Hold, 0 Down, 0 excluded, 1 without points\n"
                "\n"
                "Bosses left out with all their points:\n"
                "2:512/200 without points\n"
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
  // A segment without problems still gets a report, with all its figures and a closing sentence in
  // place of the problem sections.
  EXPECT_EQ(dir.read("rep/CLEAN.RPT"),
            to_crlf(kHead +
                "Segment          : CLEAN.LST, 29-Sep-2007 09:05, 63 bytes\n"
                "Run              : 2-Oct-2007 12:00\n"
                "\n"
                "Lines read       : 2\n"
                "Points written   : 1\n"
                "Points skipped   : 0\n"
                "Lines repaired   : 0\n"
                "Lines normalised : 0\n"
                "Bosses left out  : 0 not in the nodelist, 0 Hold, 0 Down, 0 excluded, 0 without points\n"
                "\n"
                "No problems found in this segment.\n"));
}

// The text lines of a text report, without their CR LF.
std::vector<std::string> report_file_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    // A last line without CR LF is still taken whole; start then passes the end of the bytes and
    // the loop stops. Blank lines inside the report are kept as empty strings, but the closing CR
    // LF adds none.
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Follows the numbering of the messages over two runs, their addresses and their text. The
// directory starts with 7.msg alone, so new messages count on from the highest number, 8, 9, 10
// and 11, and do not fill the free numbers below it. Going on from 10 to 11 needs the names
// compared as numbers, since as text 9.msg sorts after 10.msg.
TEST_F(ReportRun, NetmailToEachBossNeverOverwriting) {
  dir.write("net/7.msg", "an older message");
  // A segment in the other format: its boss is given by Zone, Host and node lines, and its points
  // by Point lines.
  dir.write("NET280.PTS", to_crlf("Zone,2,Europe\nHost,280,Net\n,100,Node\nPoint,1,P,Town,Joe_Doe,-Unpublished-,9600\n"));
  // The value is the directory, a comma and the sender's address, here with a point.
  platform.env["TORVEX_NETMAIL"] = "net,2:280/100.5";
  platform.env["TORVEX_REPORTS"] = "rep";
  ASSERT_EQ(run({"SEG512.LST", "CLEAN.LST", "NET280.PTS"}), 0) << platform.console;
  EXPECT_EQ(dir.read("net/7.msg"), "an older message");

  StoredMessage seg = message("net/8.msg");
  EXPECT_EQ(seg.from_name, "TORVEX");
  EXPECT_EQ(seg.to_name, "Sysop");
  // The subject repeats the counts of the text report: six problems, and 2:512/200 as the one boss
  // left out.
  EXPECT_EQ(seg.subject, "Pointlist segment SEG512.LST: 6 problems, 1 boss left out");
  EXPECT_EQ(seg.date_time, "02 Oct 07  12:00:00");
  EXPECT_EQ(seg.attribute, 0x0001 | 0x0080 | 0x0100);  // Private, Kill/Sent, Local
  EXPECT_EQ((std::vector<int>{seg.orig_zone, seg.orig_net, seg.orig_node, seg.orig_point}),
            (std::vector<int>{2, 280, 100, 5}));
  EXPECT_EQ((std::vector<int>{seg.dest_zone, seg.dest_net, seg.dest_node, seg.dest_point}),
            (std::vector<int>{2, 512, 100, 0}));
  // INTL holds the destination first, then the sender, both without their points. The sender's
  // point 5 travels in FMPT; the boss is point 0 and therefore gets no TOPT.
  EXPECT_EQ(seg.kludges["INTL"], "2:512/100 2:280/100");
  EXPECT_EQ(seg.kludges["FMPT"], "5");
  EXPECT_EQ(seg.kludges.count("TOPT"), 0u);
  EXPECT_TRUE(seg.closed_by_nul);
  // The 12 characters are the sender's full address and the blank after it; the rest differs from
  // message to message and is checked at the end of the test.
  EXPECT_EQ(seg.kludges["MSGID"].substr(0, 12), "2:280/100.5 ");

  // The text of the text report, with its one long line wrapped at 79.
  std::vector<std::string> expected;
  // The expected text is built from the report file of the same run, so the two forms cannot drift
  // apart. The long line is "Bosses left out", with 86 characters: the first 79 end in "1
  // without", the blank at index 79 is dropped, and "points" starts the next line.
  for (const std::string& line : report_file_lines(dir.read("rep/SEG512.RPT"))) {
    if (line.size() > 79) {
      // Guards the fixed cut below: if the figures change and the line no longer breaks at this
      // blank, the test says so here.
      EXPECT_EQ(line.substr(80), "points");
      expected.push_back(line.substr(0, 79));
      expected.push_back(line.substr(80));
    } else {
      expected.push_back(line);
    }
  }
  EXPECT_EQ(seg.lines, expected);

  // The second segment of the run gets the next number, and its boss gets a message even though
  // there is nothing to complain about.
  StoredMessage clean = message("net/9.msg");
  EXPECT_EQ(clean.subject, "Pointlist segment CLEAN.LST: no problems");
  EXPECT_EQ(clean.kludges["INTL"], "2:280/1 2:280/100");
  // The point format segment goes to the host it describes.
  StoredMessage host = message("net/10.msg");
  EXPECT_EQ(host.kludges["INTL"], "2:280/0 2:280/100");

  // A second run adds messages; a sender without point gets no FMPT.
  platform.env["TORVEX_NETMAIL"] = "net,1:100/2";
  // The fixture's directory still holds messages 7 to 10, so this run has to find its number anew.
  ASSERT_EQ(run({"CLEAN.LST"}), 0) << platform.console;
  StoredMessage again = message("net/11.msg");
  EXPECT_EQ(again.kludges["INTL"], "2:280/1 1:100/2");
  EXPECT_EQ(again.kludges.count("FMPT"), 0u);
  // A set drops duplicates, so four entries mean four different ids. The first three share one
  // sender and one clock time, so their address alone cannot tell them apart.
  std::set<std::string> ids = {seg.kludges["MSGID"], clean.kludges["MSGID"], host.kludges["MSGID"],
                               again.kludges["MSGID"]};
  EXPECT_EQ(ids.size(), 4u);
}

// Runs the same segments twice, in a directory without report settings and in the fixture's with
// both, and compares what the two runs print and write.
TEST_F(ReportRun, OutputsUnchangedByReports) {
  TempDir plain;
  plain.write("SEG512.LST", to_crlf(kProblemSegment));
  plain.write("CLEAN.LST", to_crlf(kCleanSegment));
  FakePlatform plain_platform;
  std::vector<std::string> args = kOptions;
  // The +f switch has the phone list written even though these segments publish no number, and d=
  // asks for the difference file, so that both can be compared as well.
  args.insert(args.end(), {"i=SEG512.LST", "i=CLEAN.LST", "+f", "d=P28-DIFF"});
  ASSERT_EQ(run_in(plain, plain_platform, args), 0);

  platform.env["TORVEX_REPORTS"] = "rep";
  platform.env["TORVEX_NETMAIL"] = "net,2:280/100";
  ASSERT_EQ(run_in(dir, platform, args), 0);
  // The reports must not announce themselves on the console either.
  EXPECT_EQ(platform.console, plain_platform.console);
  for (const char* name : {"P28-LIST.278", "TORVEX.LOG", "P28-LIST.FON", "P28-DIFF.278"}) {
    EXPECT_EQ(dir.read(name), plain.read(name)) << name;
  }
}

// An empty value switches a report off, as if the variable were not set.
TEST_F(ReportRun, EmptyValueCountsAsNotSet) {
  platform.env["TORVEX_REPORTS"] = "";
  platform.env["TORVEX_NETMAIL"] = "";
  ASSERT_EQ(run({"SEG512.LST"}), 0) << platform.console;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "rep"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "net"));
  // This is the text with which an unusable setting is refused, so an empty value must not be
  // taken for a directory with an empty name.
  EXPECT_EQ(platform.console.find("Error opening file"), std::string::npos) << platform.console;
}

// The message names the variable, its value and what is wrong with it.
TEST_F(ReportRun, UnusableSettingEndsBeforeAnySegment) {
  dir.write("FILE", "not a directory");
  std::filesystem::create_directory(dir.path() / "locked");
  struct Case {
    const char* variable;
    const char* value;
    const char* fault;
  };
  // In the address cases the directory is good, so only the address can be at fault: no comma, no
  // node, a dot without a number, a point that is no number, a zone above 65535, a blank after the
  // comma. The last four cases have a good address and a bad directory; an empty directory name
  // counts as missing.
  const Case cases[] = {
      {"TORVEX_REPORTS", "missing", "no such directory"},
      {"TORVEX_REPORTS", "FILE", "not a directory"},
      {"TORVEX_REPORTS", "locked", "cannot be written"},
      {"TORVEX_NETMAIL", "net", "address does not read"},
      {"TORVEX_NETMAIL", "net,2:28", "address does not read"},
      {"TORVEX_NETMAIL", "net,2:280", "address does not read"},
      {"TORVEX_NETMAIL", "net,2:280/1.", "address does not read"},
      {"TORVEX_NETMAIL", "net,2:280/1.x", "address does not read"},
      {"TORVEX_NETMAIL", "net,70000:280/1", "address does not read"},
      {"TORVEX_NETMAIL", "net, 2:280/1", "address does not read"},
      {"TORVEX_NETMAIL", "missing,2:280/1", "no such directory"},
      {"TORVEX_NETMAIL", ",2:280/1", "no such directory"},
      {"TORVEX_NETMAIL", "FILE,2:280/1", "not a directory"},
      {"TORVEX_NETMAIL", "locked,2:280/1", "cannot be written"},
  };
  for (const Case& c : cases) {
    // A new platform for each case keeps the console and the variables of one case out of the
    // next.
    FakePlatform case_platform;
    case_platform.env[c.variable] = c.value;
    // The platform pretends that the directory is locked, so the result does not hang on the
    // rights of the user who runs the tests.
    case_platform.unwritable_directories = {"locked"};
    std::vector<std::string> args = kOptions;
    args.push_back("i=SEG512.LST");
    EXPECT_EQ(run_in(dir, case_platform, args), 22) << c.value;
    const std::string message =
        std::string("Error opening file: ") + c.variable + "=" + c.value + " (" + c.fault + ")\n";
    EXPECT_NE(case_platform.console.find(message), std::string::npos) << message << case_platform.console;
    // Without the first pass in the console text no segment was read. The directory is shared by
    // the cases, so a list left by one of them would show up in the later ones too.
    EXPECT_EQ(case_platform.console.find("Pass1"), std::string::npos) << c.value;
    EXPECT_FALSE(dir.exists("P28-LIST.278")) << c.value;
  }
}

// Report names are compared without regard to case: SEG.RPT is taken by the first segment, so
// seg.PTS gets seg.RP1 and SEG.005 gets SEG.RP2, each with the case of its own segment's name. The
// item SEG has no extension and finds SEG.005.
TEST_F(ReportRun, SegmentsOfOneBaseNameGetNumberedReports) {
  std::filesystem::create_directory(dir.path() / "a");
  std::filesystem::create_directory(dir.path() / "b");
  dir.write("a/SEG.LST", to_crlf(kCleanSegment));
  dir.write("b/seg.PTS", to_crlf(kCleanSegment));
  dir.write("SEG.005", to_crlf(kCleanSegment));
  // A slash at the end of the directory is accepted.
  platform.env["TORVEX_REPORTS"] = "rep/";
  ASSERT_EQ(run({"a/SEG.LST", "b/seg.PTS", "SEG"}), 0) << platform.console;
  EXPECT_NE(dir.read("rep/SEG.RPT").find("Segment          : a/SEG.LST,"), std::string::npos);
  EXPECT_NE(dir.read("rep/seg.RP1").find("Segment          : b/seg.PTS,"), std::string::npos);
  EXPECT_NE(dir.read("rep/SEG.RP2").find("Segment          : SEG.005,"), std::string::npos);
}

// A report kept beside its segment is never taken for the segment.
TEST_F(ReportRun, ReportsAreNeverSegments) {
  struct Case {
    const char* present;
    const char* item;
    int status;
  };
  // RPT and RP with a digit are refused in either case, both when named outright and when the item
  // has no extension and only such a file would fit. RPA ends in a letter, so it is an ordinary
  // segment.
  const Case cases[] = {{"SEGX.RPT", "i=SEGX.RPT", 18}, {"SEGX.rp1", "i=SEGX.rp1", 18},
                        {"SEGX.RP9", "i=SEGX", 18},     {"SEGX.RPA", "i=SEGX.RPA", 0}};
  for (const Case& c : cases) {
    TempDir case_dir;
    case_dir.write(c.present, to_crlf(kCleanSegment));
    FakePlatform case_platform;
    std::vector<std::string> args = kOptions;
    args.push_back(c.item);
    EXPECT_EQ(run_in(case_dir, case_platform, args), c.status) << c.present;
  }
}

}  // namespace
}  // namespace torvex::testing
