// Whole runs over segments of every format: the list bytes after the head,
// the converter of FidoUser lists, bosses taken out again.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/list_check.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// The points carry no line end, so a test can put a keyword such as Point or Hold in front and add
// the line end its text needs. Their numbers have one digit, which lets the query mode test swap
// the number with substr(2).
const std::string P1 = ",1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA";
const std::string P2 = ",2,Point_Two,Town,Ann_Roe,7-812-555-1234,9600,XA";
const std::string P3 = ",3,Point_Three,Town,Bob_Poe,-Unpublished-,9600";


// The list's lines after its header line, up to the end-of-file mark.
std::string after_header(const std::string& list) {
  // The empty check has to come before back(), which is undefined on an empty string. Text that is
  // no list comes back with a prefix, so the comparison in the test fails and shows what was read.
  size_t end = list.find("\r\n");
  if (end == std::string::npos || list.empty() || list.back() != '\x1a') return "not a list: " + list;
  // The 3 is the header's CR and LF plus the end-of-file mark. For "H\r\nA\r\n\x1a", 7 bytes with
  // end at 1, this takes 3 bytes from offset 3, "A\r\n".
  return list.substr(end + 2, list.size() - end - 3);
}

// Tests add their segments to a copy of these options. The head from head_lines() fits only runs
// made with the same list name and the same kind of options, and c=/tools is where the converter's
// path in the first test comes from.
const std::vector<std::string> kOptions = {"-n", "-h", "-t", "-d", "l", "y=Test_List", "p=P28-LIST", "c=/tools"};

// The lines the head writes after the header line, taken from a run without points.
std::string head_lines() {
  // A directory and platform of its own keep this run away from the files, log and console of the
  // test that calls it.
  TempDir dir;
  // The segment holds one comment line and no boss. That ;A line does not reach the list, so what
  // is left after the header line is the head alone.
  dir.write("EMPTY.LST", ";A nothing\r\n");
  FakePlatform platform;
  std::vector<std::string> args = kOptions;
  args.push_back("i=EMPTY.LST");
  // This is EXPECT and not ASSERT because gtest's ASSERT macros return without a value, which does
  // not compile in a function returning a string.
  EXPECT_EQ(run_in(dir, platform, args), 0) << platform.console;
  return after_header(dir.read("P28-LIST.278"));
}

// gtest builds a new fixture for each test, so no test sees another's files or console. Tests that
// loop over cases make a directory and platform per case instead, since the fixture's would carry
// files from one case to the next.
struct MergeRun : ::testing::Test {
  TempDir dir;
  FakePlatform platform;

  // Segments are read in the order given here, and their bosses stand in the list in that same
  // order. The result is the exit status of the run.
  int run(const std::vector<std::string>& segments) {
    std::vector<std::string> args = kOptions;
    for (const std::string& s : segments) args.push_back("i=" + s);
    return run_in(dir, platform, args);
  }
  std::string list() { return dir.read("P28-LIST.278"); }
  // A converter that writes the boss format file from a FidoUser list.
  void converter(int status, const std::string& boss_text) {
    // The text is captured by value: the caller passes a temporary that is gone by the time the
    // run calls the handler.
    platform.program_handler = [this, status, boss_text](const FakePlatform::ProgramCall& call) {
      // The third argument is the output option, "f=USERS.STL"; without its first two characters
      // it is a bare file name, which belongs in the directory the program was called in.
      std::filesystem::path target = std::filesystem::path(call.directory) / call.args[2].substr(2);
      // TempDir takes names relative to itself, so the target is turned back into one, here
      // users/USERS.STL.
      dir.write(std::filesystem::relative(target, dir.path()).string(), to_crlf(boss_text));
      return status;
    };
  }
};

TEST_F(MergeRun, EveryFormatIntoOneList) {
  std::filesystem::create_directory(dir.path() / "users");
  // Boss 2:280/2 gets no points and is taken out, while the ;E line before it stays, as it came
  // before the boss. The Hold keyword in front of the last point does not reach the list.
  dir.write("BOSS.LST", to_crlf(";A boss format\nBoss,2:280/1\n" + P1 + "\n" + P2 + "\n;E Europe\nBoss,2:280/2\n"
                            "Boss,2:280/3\nHold" + P3 + "\n"));
  // The boss address is put together from the Host line's net and the node line's number: 512 and
  // 100 give 2:512/100. The Point keyword is dropped.
  dir.write("NET.PTS", to_crlf("Host,512,Net\n,100,Node\nPoint" + P1 + "\nPoint" + P2 + "\n"));
  dir.write("users/USERS.LST", to_crlf("Doe, John   2:600/7.1\n"));
  // The handler must be in place before the run, which calls it for the FidoUser list.
  converter(0, "Boss,2:600/7\n" + P1 + "\n");

  ASSERT_EQ(run({"BOSS.LST", "NET.PTS", "users/USERS.LST"}), 0) << platform.console;
  std::string bytes = list();
  EXPECT_TRUE(is_valid_list(bytes));
  // Each boss gets a ";" line of its own in front, whatever the format of its segment.
  EXPECT_EQ(after_header(bytes), head_lines() + to_crlf(";\nBoss,2:280/1\n" + P1 + "\n" + P2 + "\n;E Europe\n"
                                                    ";\nBoss,2:280/3\n" + P3 + "\n"
                                                    ";\nBoss,2:512/100\n" + P1 + "\n" + P2 + "\n"
                                                    ";\nBoss,2:600/7\n" + P1 + "\n"));
  // An ASSERT, because the next lines index the first call.
  ASSERT_EQ(platform.program_calls.size(), 1u);
  EXPECT_EQ(platform.program_calls[0].path, "/tools/PCMERGE");
  // The arguments start with the program's own name. Both file names stand without "users/", since
  // the converter works in the segment's directory.
  EXPECT_EQ(platform.program_calls[0].args,
            (std::vector<std::string>{"PCMERGE", "p=USERS.LST", "f=USERS.STL", "n=", "l", "m", "-o", "x=[boss]"}));
  EXPECT_NE(platform.console.find("Pass1, scanning segment: users/USERS.LST  (FidoUser)\n"
                                  "1 Points and 1 Bosses scanned.\n"),
            std::string::npos);
  EXPECT_NE(platform.console.find("Line number 7 : Warning: Boss without points : 2:280/2\n"), std::string::npos);
  // Three points come from BOSS.LST, two from NET.PTS and one from the converted list.
  EXPECT_NE(platform.console.find("6 Points read from 3 segments.\n"), std::string::npos) << platform.console;
  EXPECT_NE(platform.console.find("6 Points written.\n"), std::string::npos);

  // The log was closed for the converter and opened again for appending.
  std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
  // A second line of dashes would mean the log was begun anew after the converter. The search
  // starts at offset 2 to pass over the one at the very start of the log.
  EXPECT_EQ(log.find("\r\n----------  ", 2), std::string::npos) << log;
  EXPECT_NE(log.find("# Calling PcMerge to convert USERS.LST to USERS.STL\r\n"
                     "# Returning to Torvex in directory " + dir.path().string() + "...\r\n"
                     "# Pass2, reading segment: users/USERS.STL \r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("# TORVEX completed"), std::string::npos);
}

TEST_F(MergeRun, RemovedBossLeavesNothingBehindTheEndOfFileMark) {
  // The middle boss has a long number and a long comment, so the text taken out is longer than the
  // boss written in its place, and bytes left over from it would show behind the mark. The comment
  // after a Boss line goes with that boss. The last boss has no points either but stays, as no
  // other boss follows it.
  dir.write("BOSS.LST", to_crlf("Boss,2:280/1\n" + P1 + "\nBoss,2:280/22222\n;E a long comment that goes with its boss\n"
                            "Boss,2:280/3\n"));
  ASSERT_EQ(run({"BOSS.LST"}), 0) << platform.console;
  std::string bytes = list();
  EXPECT_TRUE(is_valid_list(bytes));
  EXPECT_EQ(after_header(bytes), head_lines() + to_crlf(";\nBoss,2:280/1\n" + P1 + "\n;\nBoss,2:280/3\n"));
}

TEST_F(MergeRun, NewerConvertedListIsReused) {
  struct Case {
    const char* what;
    // To be compared with the time of USERS.LST, set below to 15 September 2007.
    int64_t stl_time;
    size_t calls;
    // Tells which contents were read: the .STL already there holds 2:600/1, the converter writes
    // 2:600/7.
    const char* boss;
  } cases[] = {
      {"newer .STL is read as it is", epoch_seconds(2007, 9, 30), 0, "Boss,2:600/1"},
      {"older .STL is converted again", epoch_seconds(2007, 9, 1), 1, "Boss,2:600/7"},
  };
  for (const Case& c : cases) {
    TempDir case_dir;
    FakePlatform case_platform;
    case_dir.write("USERS.LST", to_crlf("Doe, John   2:600/7.1\n"));
    // The time is set after the write, as writing a file gives it the current time.
    case_dir.set_mtime("USERS.LST", epoch_seconds(2007, 9, 15));
    case_dir.write("USERS.STL", to_crlf("Boss,2:600/1\n" + P1 + "\n"));
    case_dir.set_mtime("USERS.STL", c.stl_time);
    // Installed in both cases, so a needless conversion would show in the count of calls and in
    // the boss too.
    case_platform.program_handler = [&case_dir](const FakePlatform::ProgramCall&) {
      case_dir.write("USERS.STL", to_crlf("Boss,2:600/7\n" + P1 + "\n"));
      return 0;
    };
    std::vector<std::string> args = kOptions;
    args.push_back("i=USERS.LST");
    ASSERT_EQ(run_in(case_dir, case_platform, args), 0) << c.what << case_platform.console;
    EXPECT_EQ(case_platform.program_calls.size(), c.calls) << c.what;
    EXPECT_EQ(after_header(case_dir.read("P28-LIST.278")), head_lines() + to_crlf(";\n" + std::string(c.boss) + "\n" + P1 + "\n"))
        << c.what;
  }
}

TEST_F(MergeRun, FailingConverterEndsWithNinetySixAndKeepsTheLog) {
  struct Case {
    const char* what;
    // What the handler returns in place of running the program; -1 stands for a program that did
    // not start.
    int status;
    std::string message;
  } cases[] = {
      {"exit status 11", 11, "Error 11 calling PcMerge.\n"},
      {"cannot be started", -1, "Error -1 calling PcMerge.\n"},
  };
  for (const Case& c : cases) {
    TempDir case_dir;
    FakePlatform case_platform;
    case_dir.write("USERS.LST", to_crlf("Doe, John   2:600/7.1\n"));
    // No .STL is written here, so the run has only the status to go by.
    case_platform.program_handler = [&c](const FakePlatform::ProgramCall&) { return c.status; };
    std::vector<std::string> args = kOptions;
    args.push_back("i=USERS.LST");
    EXPECT_EQ(run_in(case_dir, case_platform, args), 96) << c.what;
    std::string log = strip_log_stamps(case_dir.read("TORVEX.LOG"));
    // The log marks errors with "? " and other lines with "# ". The message brings its own line
    // end, so the abort line must follow it directly.
    EXPECT_NE(log.find("# Calling PcMerge to convert USERS.LST to USERS.STL\r\n"
                       "? " + to_crlf(c.message) + "? Torvex aborted.\r\n"),
              std::string::npos)
        << c.what << "\n" << log;
    // This line was logged before the log was closed for the converter, so finding it shows that
    // the earlier lines survived the reopening.
    EXPECT_NE(log.find("# Pass1, scanning segment: USERS.LST  (FidoUser)\r\n"), std::string::npos) << log;
  }
}

TEST(MergeRunKillMask, BossesLeftOutByTheirNodelistStatus) {
  struct Case {
    // The mask adds up bits, as the cases show: 1 leaves out node 4, which is not in the nodelist,
    // 2 the Hold node 2 and 4 the Down node 3. So 7 leaves only node 1, while 8 and -k leave out
    // none.
    const char* kill;
    std::vector<int> nodes;  // the bosses that stay, in list order
  } cases[] = {
      {"k=8", {1, 2, 3, 4}}, {"k=1", {1, 2, 3}}, {"k=2", {1, 3, 4}}, {"k=4", {1, 2, 4}}, {"k=7", {1}}, {"-k", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FakePlatform platform;
    // Node 1 has no keyword, 2 is on Hold, 3 is Down, and 4 is missing on purpose.
    dir.write("NODELIST.122", "Zone,2\r\nHost,280\r\n,1\r\nHold,2\r\nDown,3\r\n\x1a");
    std::string text;
    for (int node = 1; node <= 4; ++node) text += "Boss,2:280/" + std::to_string(node) + "\n" + P1 + "\n";
    dir.write("SEG.LST", to_crlf(text));
    // The options are spelled out because kOptions holds -n, while this run needs a nodelist.
    ASSERT_EQ(run_in(dir, platform, {"-h", "-t", "-d", "y=Test_List", "p=P28-LIST", "n=NODELIST.122", c.kill,
                                     "i=SEG.LST"}),
              0)
        << c.kill << platform.console;
    std::string expected;
    for (int node : c.nodes) expected += ";\r\nBoss,2:280/" + std::to_string(node) + "\r\n" + to_crlf(P1 + "\n");
    std::string body = after_header(dir.read("P28-LIST.278"));
    // head_lines() comes from runs with kOptions, so it is not used here; the comparison starts at
    // the first boss instead.
    size_t first_boss = body.find(";\r\nBoss,");
    ASSERT_NE(first_boss, std::string::npos) << c.kill << "\n" << body;
    EXPECT_EQ(body.substr(first_boss), expected) << c.kill;
    // Killed points count neither as read nor as skipped.
    EXPECT_NE(platform.console.find(std::to_string(c.nodes.size()) + " Points read from 1 segments.\n"),
              std::string::npos)
        << c.kill << platform.console;
    EXPECT_EQ(platform.console.find("Points skipped"), std::string::npos) << c.kill;
  }
}

TEST_F(MergeRun, TooManyBossesEndsWithNinetyFive) {
  std::string text;
  // Each boss has a point, so none drops out for being empty. The next test gets through with
  // 9000.
  for (int i = 1; i <= 10001; ++i) text += "Boss,2:280/" + std::to_string(i) + "\n" + P1 + "\n";
  dir.write("BIG.LST", to_crlf(text));
  EXPECT_EQ(run({"BIG.LST"}), 95);
  EXPECT_NE(platform.console.find("Too many bosses..\nTorvex aborted.\n"), std::string::npos);
  EXPECT_FALSE(dir.exists("P28-LIST.278"));
}

TEST_F(MergeRun, ManyBossesAndSegments) {
  std::string expected;
  std::vector<std::string> names;
  for (int s = 0; s < 200; ++s) {
    std::string text;
    for (int b = 1; b <= 45; ++b) {
      // The net number follows the segment, 1 to 200, so all 200 * 45 = 9000 boss addresses differ
      // and none is a duplicate.
      std::string boss = "Boss,2:" + std::to_string(s + 1) + "/" + std::to_string(b) + "\n";
      text += boss + P1 + "\n";
      expected += ";\n" + boss + P1 + "\n";
    }
    names.push_back("S" + std::to_string(s) + ".LST");
    dir.write(names.back(), to_crlf(text));
  }
  // Only the start of the console is shown on failure, as 200 segments make it very long.
  ASSERT_EQ(run(names), 0) << platform.console.substr(0, 2000);
  std::string bytes = list();
  EXPECT_TRUE(is_valid_list(bytes));
  EXPECT_EQ(after_header(bytes), head_lines() + to_crlf(expected));
}

// A Boss line the field checks drop (a suspect character with -e=1) is taken
// out like a faulty one: its ";" line goes again and its points follow it out.
TEST(MergeRunDroppedBoss, BossLineDroppedByTheFieldChecks) {
  // A hex escape takes in every hex digit after it, so the character behind \x82 must not be one;
  // the blank, underscore and comma used here all end it.
  const std::string bad_boss = "Boss,2:280/2,Caf\x82 Two,Town,Boss Two,-Unpublished-,9600";
  // The report shows the line with its blanks already turned into underscores.
  const std::string bad_echo = "Boss,2:280/2,Caf\x82_Two,Town,Boss_Two,-Unpublished-,9600";
  const std::string bad_point = ",4,Caf\x82,Town,Ann_Doe,-Unpublished-,9600";
  // The column counts from 1, so the caret gets one blank fewer. In the boss line
  // "Boss,2:280/2,Caf" fills 16 columns and the suspect character stands at 17; in the point line
  // ",4,Caf" fills 6 and it stands at 7.
  auto suspect = [](int line, const std::string& echo, int column) {
    return "Line number " + std::to_string(line) + " : Warning: Suspect character '\x82'.\n" + echo + "\n" +
           std::string(static_cast<size_t>(column - 1), ' ') + "^\nOffending line skipped\n";
  };
  struct Case {
    const char* what;
    std::vector<std::string> segments;  // LF line ends
    std::string body;                   // the list after the head, LF line ends
    std::string reports;                // the problems on the console, in order
    // Points under a dropped boss count in neither figure; a point dropped for its own fault
    // counts as read only. In the first case P1, P3 and the bad point are read and two are
    // written.
    int read, written;
  } cases[] = {
      {"between two bosses with points",
       {"Boss,2:280/1\n" + P1 + "\n" + bad_boss + "\n" + P2 + "\n" + P3 + "\nBoss,2:280/3\n" + P3 + "\n" + bad_point +
        "\n"},
       ";\nBoss,2:280/1\n" + P1 + "\n;\nBoss,2:280/3\n" + P3 + "\n",
       suspect(3, bad_echo, 17) + suspect(8, bad_point, 7), 3, 2},
      {"after a boss without points", {"Boss,2:280/1\n" + P1 + "\nBoss,2:280/9\n" + bad_boss + "\n" + P2 + "\n"
                                       "Boss,2:280/3\n" + P3 + "\n"},
       ";\nBoss,2:280/1\n" + P1 + "\n;\nBoss,2:280/3\n" + P3 + "\n",
       "Line number 4 : Warning: Boss without points : 2:280/9\nOffending line skipped\n" + suspect(4, bad_echo, 17),
       2, 2},
      {"last boss of the run, a longer line than the rest", {"Boss,2:280/1\n" + P1 + "\n", bad_boss + "\n" + P2 + "\n"},
       ";\nBoss,2:280/1\n" + P1 + "\n", suspect(1, bad_echo, 17) + "Segment gives no points: SEG2.LST\n", 1, 1},
      {"its points do not carry into the next segment",
       {"Boss,2:280/1\n" + P1 + "\n" + bad_boss + "\n" + P2 + "\n", "Boss,2:280/3\n" + P3 + "\n"},
       ";\nBoss,2:280/1\n" + P1 + "\n;\nBoss,2:280/3\n" + P3 + "\n", suspect(3, bad_echo, 17), 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FakePlatform platform;
    std::vector<std::string> args = kOptions;
    args.push_back("-e=1");
    for (size_t i = 0; i < c.segments.size(); ++i) {
      // The names count from 1, and the third case's report relies on that by naming SEG2.LST.
      std::string name = "SEG" + std::to_string(i + 1) + ".LST";
      dir.write(name, to_crlf(c.segments[i]));
      args.push_back("i=" + name);
    }
    ASSERT_EQ(run_in(dir, platform, args), 0) << platform.console;
    std::string bytes = dir.read("P28-LIST.278");
    EXPECT_TRUE(is_valid_list(bytes));
    EXPECT_EQ(after_header(bytes), head_lines() + to_crlf(c.body));

    // Pass 2 reports nothing but these problems.
    const std::string& console = platform.console;
    size_t pass2 = console.find("Pass2, reading segment: ");
    size_t figures = console.find(" Points read from ");
    ASSERT_NE(pass2, std::string::npos) << console;
    ASSERT_NE(figures, std::string::npos) << console;
    // Moves back from the words to the start of their line, before the number. The loop below goes
    // by whole lines and so stops exactly there.
    figures = console.rfind('\n', figures) + 1;
    std::string reports;
    for (size_t start = pass2; start < figures;) {
      size_t end = console.find('\n', start) + 1;
      // Each segment brings its own "Pass2," line, and these are left out of the comparison.
      if (console.compare(start, 6, "Pass2,") != 0) reports += console.substr(start, end - start);
      start = end;
    }
    EXPECT_EQ(reports, c.reports);

    std::string counts = std::to_string(c.read) + " Points read from " + std::to_string(c.segments.size()) +
                         " segments.\n";
    EXPECT_EQ(console.substr(figures, counts.size()), counts);
    // The skipped figure shows only when some were skipped.
    std::string skipped = c.read == c.written ? "" : std::to_string(c.read - c.written) + " Points skipped.\n";
    EXPECT_NE(console.find("\n" + std::to_string(c.written) + " Points written.\n" + skipped + "Checksum : "),
              std::string::npos)
        << console;
  }
}

// Keys pressed before a text, the text typed one key per character, keys after it.
std::vector<int> typed(std::vector<int> before, const std::string& text, const std::vector<int>& after) {
  // The first parameter is a copy and doubles as the result.
  before.insert(before.end(), text.begin(), text.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

// Query mode: what the operator edits is checked again; a line still wrong
// is offered again until it is right or rejected.
TEST(MergeRunQueryMode, EditedLinesAreCheckedAgain) {
  const std::string twelve = ",12,Point_Twelve,Town,Joe_Doe,-Unpublished-,9600";
  const std::string twelve_x = ",12x,Point_Twelve,Town,Joe_Doe,-Unpublished-,9600";
  const std::string twelve_y = ",12y,Point_Twelve,Town,Joe_Doe,-Unpublished-,9600";
  auto with_sysop = [](const std::string& sysop) { return ",1,Point_One,Town," + sysop + ",-Unpublished-,9600"; };
  // The log puts two characters in front of every line, so the caret, after "# " and three blanks,
  // stands at column 4, under the x of ",12x".
  auto comma = [](const std::string& line) {
    return "? Line number 2 : Error: comma required.\r\n? " + line + "\r\n#    ^\r\n";
  };
  // The caret stands at column 6, the first character after "Boss,".
  auto faulty_boss = [](const std::string& line) {
    return "? Line number 1 : Faulty BOSS line, no boss, no points.\r\n? " + line + "\r\n#      ^\r\n";
  };
  // ",1,Point_One,Town," is 18 columns long, so 17 blanks plus the name's length put the caret
  // under the name's last letter: for Joe, 20 blanks and column 21.
  auto one_word = [&](const std::string& name) {
    return "? Line number 2 : Sysop name is one word only: " + name + "\r\n? " + with_sysop(name) + "\r\n# " +
           std::string(17 + name.size(), ' ') + "^\r\n";
  };
  auto duplicate = [](const std::string& line) {
    return "? Line number 3 : Duplicate point number: 1\r\n? " + line + "\r\n#  ^\r\n";
  };
  // 01 is the same number as 1, so the edited line is still a duplicate; the report gives the
  // number as 1 but echoes the line with 01.
  const std::string one_again = ",01" + P1.substr(2);
  const std::string three = ",3" + P1.substr(2);
  struct Case {
    const char* what;
    std::string segment;  // LF line ends
    // The cursor starts at the caret, so Delete takes the x out of ",12x". For a one-word name
    // only the name is edited, with the cursor behind it: two backspaces turn Joe into J, and "im"
    // makes Jim.
    std::vector<int> keys;
    std::string body;     // the list after the head, LF line ends
    std::string log;      // the log lines of the edit, without stamps
    // A rejected point counts as read but not written. Points of a rejected boss count in neither,
    // which gives 1 and 1 in that case.
    int read, written;
  } cases[] = {
      {"point number mended", "Boss,2:280/1\n" + twelve_x + "\n" + P2 + "\n", {kKeyDelete, kKeyEnter},
       ";\nBoss,2:280/1\n" + twelve + "\n" + P2 + "\n", comma(twelve_x) + "# Line edited: " + twelve + "\r\n", 2, 2},
      {"point number still wrong, then rejected", "Boss,2:280/1\n" + twelve_x + "\n" + P2 + "\n",
       {kKeyDelete, 'y', kKeyEnter, kKeyEscape}, ";\nBoss,2:280/1\n" + P2 + "\n",
       comma(twelve_x) + "# Line edited: " + twelve_y + "\r\n" + comma(twelve_y) + "# Line rejected by operator\r\n",
       2, 1},
      {"boss address mended", "Boss,x\n" + P1 + "\n" + P2 + "\n",
       typed({kKeyDelete}, "2:280/5", {kKeyEnter}),
       ";\nBoss,2:280/5\n" + P1 + "\n" + P2 + "\n", faulty_boss("Boss,x") + "# Line edited: Boss,2:280/5\r\n", 2, 2},
      {"boss address still wrong, then rejected", "Boss,x\n" + P1 + "\nBoss,2:280/6\n" + P2 + "\n",
       {kKeyDelete, 'y', kKeyEnter, kKeyEscape}, ";\nBoss,2:280/6\n" + P2 + "\n",
       faulty_boss("Boss,x") + "# Line edited: Boss,y\r\n" + faulty_boss("Boss,y") +
           "# Line rejected by operator\r\n",
       1, 1},
      {"one-word name mended", "Boss,2:280/1\n" + with_sysop("Joe") + "\n", typed({}, "_Smith", {kKeyEnter}),
       ";\nBoss,2:280/1\n" + with_sysop("Joe_Smith") + "\n", one_word("Joe") + "# Line edited: Joe_Smith\r\n", 1, 1},
      {"one-word name edited to one word, then rejected", "Boss,2:280/1\n" + with_sysop("Joe") + "\n" + P2 + "\n",
       {kKeyBackspace, kKeyBackspace, 'i', 'm', kKeyEnter, kKeyEscape}, ";\nBoss,2:280/1\n" + P2 + "\n",
       one_word("Joe") + "# Line edited: Jim\r\n" + one_word("Jim") + "# Line rejected by operator\r\n", 2, 1},
      {"duplicate point number mended", "Boss,2:280/1\n" + P1 + "\n" + P1 + "\n", {kKeyDelete, '3', kKeyEnter},
       ";\nBoss,2:280/1\n" + P1 + "\n" + three + "\n", duplicate(P1) + "# Line edited: " + three + "\r\n", 2, 2},
      {"duplicate point number edited to the same number, then rejected",
       "Boss,2:280/1\n" + P1 + "\n" + P1 + "\n", {'0', kKeyEnter, kKeyEscape}, ";\nBoss,2:280/1\n" + P1 + "\n",
       duplicate(P1) + "# Line edited: " + one_again + "\r\n" + duplicate(one_again) +
           "# Line rejected by operator\r\n",
       2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FakePlatform platform;
    platform.keys.assign(c.keys.begin(), c.keys.end());
    dir.write("SEG.LST", to_crlf(c.segment));
    std::vector<std::string> args = kOptions;
    args.insert(args.end(), {"q", "i=SEG.LST"});
    ASSERT_EQ(run_in(dir, platform, args), 0) << platform.console;
    // Keys left over would mean that a line was offered fewer times than expected.
    EXPECT_TRUE(platform.keys.empty());
    std::string bytes = dir.read("P28-LIST.278");
    EXPECT_TRUE(is_valid_list(bytes));
    EXPECT_EQ(after_header(bytes), head_lines() + to_crlf(c.body));

    std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
    const std::string pass2_line = "# Pass2, reading segment: SEG.LST \r\n";
    size_t pass2 = log.find(pass2_line);
    ASSERT_NE(pass2, std::string::npos) << log;
    // The edit's lines follow at once, and the figures right after them.
    EXPECT_EQ(log.substr(pass2 + pass2_line.size(), c.log.size() + 2), c.log + "# ") << log;
    EXPECT_NE(log.find("# " + std::to_string(c.read) + " Points read from 1 segments.\r\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("# " + std::to_string(c.written) + " Points written.\r\n"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace torvex::testing
