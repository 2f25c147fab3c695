// Whole runs over segments of every format: the list bytes after the head,
// the converter of FidoUser lists, bosses taken out again.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/list_check.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// The point lines carry no line end, so a caller adds the newline and can put a keyword in front:
// "Hold" + P3 makes a Hold point.
const std::string P1 = ",1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA";
const std::string P2 = ",2,Point_Two,Town,Ann_Roe,7-812-555-1234,9600,XA";
const std::string P3 = ",3,Point_Three,Town,Bob_Poe,-Unpublished-,9600";

// Puts a carriage return before each newline. The text passed in must have bare newlines, since
// one that already ends its lines with both bytes would come out with two carriage returns.
std::string dos(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// The list's lines after its header line, up to the end-of-file mark.
std::string after_header(const std::string& list) {
  // Bytes that lack a header line or the closing mark come back behind "not a list: ", so the
  // caller's comparison fails and prints them.
  size_t end = list.find("\r\n");
  if (end == std::string::npos || list.empty() || list.back() != '\x1a') return "not a list: " + list;
  // The 3 taken off are the line end's two bytes and the mark: with a header of 1 byte and a body
  // of 2, the size is 6, end is 1, and 6 - 1 - 3 = 2 bytes are returned.
  return list.substr(end + 2, list.size() - end - 3);
}

// Base options that a run copies before it adds an i= argument for each segment. The directory in
// c= is where the converter is looked for, hence the path /tools/PCMERGE expected below.
const std::vector<std::string> kOptions = {"-n", "-h", "-t", "-d", "l", "y=Test_List", "p=P28-LIST", "c=/tools"};

// The lines the head writes after the header line, taken from a run without points.
std::string head_lines() {
  // This run has its own directory and platform, so it leaves the caller's files, console and
  // program calls alone. Its segment holds just a comment and yields no boss, which leaves the
  // head as the rest of the list.
  TempDir dir;
  dir.write("EMPTY.LST", ";A nothing\r\n");
  FakePlatform platform;
  std::vector<std::string> args = kOptions;
  args.push_back("i=EMPTY.LST");
  EXPECT_EQ(run_in(dir, platform, args), 0) << platform.console;
  return after_header(dir.read("P28-LIST.278"));
}

struct MergeRun : ::testing::Test {
  TempDir dir;
  FakePlatform platform;

  int run(const std::vector<std::string>& segments) {
    std::vector<std::string> args = kOptions;
    for (const std::string& s : segments) args.push_back("i=" + s);
    return run_in(dir, platform, args);
  }
  std::string list() { return dir.read("P28-LIST.278"); }
  // A converter that writes the boss format file from a FidoUser list.
  void converter(int status, const std::string& boss_text) {
    // The handler runs later, inside run(), so status and boss_text are captured by copy;
    // references to the parameters would dangle by then.
    platform.program_handler = [this, status, boss_text](const FakePlatform::ProgramCall& call) {
      // substr(2) drops the "f=" of the third argument, so "f=USERS.STL" becomes USERS.STL. The
      // name is relative to the directory of the call, not to the test directory, so it is joined
      // to that one first and then made relative again for dir.write.
      std::filesystem::path target = std::filesystem::path(call.directory) / call.args[2].substr(2);
      dir.write(std::filesystem::relative(target, dir.path()).string(), dos(boss_text));
      return status;
    };
  }
};

// Three formats go into one run, and the list must keep the order of the segments. The FidoUser
// segment lies in a subdirectory to show that the converter gets bare file names and works where
// the segment is.
TEST_F(MergeRun, EveryFormatIntoOneList) {
  std::filesystem::create_directory(dir.path() / "users");
  // Boss 2:280/2 has no points and must vanish, while the comment before it stays. The Hold
  // keyword in front of P3 is dropped in the list.
  dir.write("BOSS.LST", dos(";A boss format\nBoss,2:280/1\n" + P1 + "\n" + P2 + "\n;E Europe\nBoss,2:280/2\n"
                            "Boss,2:280/3\nHold" + P3 + "\n"));
  // The boss address is put together from two lines here: net 512 from Host and node 100 from the
  // line below it. No zone is named, and 2 is expected.
  dir.write("NET.PTS", dos("Host,512,Net\n,100,Node\nPoint" + P1 + "\nPoint" + P2 + "\n"));
  dir.write("users/USERS.LST", dos("Doe, John   2:600/7.1\n"));
  converter(0, "Boss,2:600/7\n" + P1 + "\n");

  ASSERT_EQ(run({"BOSS.LST", "NET.PTS", "users/USERS.LST"}), 0) << platform.console;
  std::string bytes = list();
  EXPECT_TRUE(is_valid_list(bytes));
  EXPECT_EQ(after_header(bytes), head_lines() + dos(";\nBoss,2:280/1\n" + P1 + "\n" + P2 + "\n;E Europe\n"
                                                    ";\nBoss,2:280/3\n" + P3 + "\n"
                                                    ";\nBoss,2:512/100\n" + P1 + "\n" + P2 + "\n"
                                                    ";\nBoss,2:600/7\n" + P1 + "\n"));
  ASSERT_EQ(platform.program_calls.size(), 1u);
  EXPECT_EQ(platform.program_calls[0].path, "/tools/PCMERGE");
  EXPECT_EQ(platform.program_calls[0].args,
            (std::vector<std::string>{"PCMERGE", "p=USERS.LST", "f=USERS.STL", "n=", "l", "m", "-o", "x=[boss]"}));
  EXPECT_NE(platform.console.find("Pass1, scanning segment: users/USERS.LST  (FidoUser)\n"
                                  "1 Points and 1 Bosses scanned.\n"),
            std::string::npos);
  EXPECT_NE(platform.console.find("Line number 7 : Warning: Boss without points : 2:280/2\n"), std::string::npos);
  // The count is 3 points from BOSS.LST, 2 from NET.PTS and 1 from the converted list.
  EXPECT_NE(platform.console.find("6 Points read from 3 segments.\n"), std::string::npos) << platform.console;
  EXPECT_NE(platform.console.find("6 Points written.\n"), std::string::npos);

  // The log was closed for the converter and opened again for appending.
  std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
  // The search starts at offset 2 to pass over a separator at the very start of the log. Finding
  // another would mean that reopening had begun a new log section.
  EXPECT_EQ(log.find("\r\n----------  ", 2), std::string::npos) << log;
  EXPECT_NE(log.find("# Calling PcMerge to convert USERS.LST to USERS.STL\r\n"
                     "# Returning to Torvex in directory " + dir.path().string() + "...\r\n"
                     "# Pass2, reading segment: users/USERS.STL \r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("# TORVEX completed"), std::string::npos);
}

// The removed boss and its comment are longer than what is written after them. If removal merely
// moved the write position back, old bytes would remain behind the mark; after_header would then
// not find the mark as the last byte.
TEST_F(MergeRun, RemovedBossLeavesNothingBehindTheEndOfFileMark) {
  dir.write("BOSS.LST", dos("Boss,2:280/1\n" + P1 + "\nBoss,2:280/22222\n;E a long comment that goes with its boss\n"
                            "Boss,2:280/3\n"));
  ASSERT_EQ(run({"BOSS.LST"}), 0) << platform.console;
  std::string bytes = list();
  EXPECT_TRUE(is_valid_list(bytes));
  // The comment after the removed boss goes with it. Boss 2:280/3 has no points either, but as the
  // last boss of the segment it is expected to stay.
  EXPECT_EQ(after_header(bytes), head_lines() + dos(";\nBoss,2:280/1\n" + P1 + "\n;\nBoss,2:280/3\n"));
}

// The segment is dated 15 September, so a .STL of 30 September is reused and one of 1 September is
// converted again. The old file names boss 2:600/1 and the converter writes 2:600/7, so the list
// itself tells which text was read.
TEST_F(MergeRun, NewerConvertedListIsReused) {
  struct Case {
    const char* what;
    int64_t stl_time;
    size_t calls;
    const char* boss;
  } cases[] = {
      {"newer .STL is read as it is", epoch_seconds(2007, 9, 30), 0, "Boss,2:600/1"},
      {"older .STL is converted again", epoch_seconds(2007, 9, 1), 1, "Boss,2:600/7"},
  };
  for (const Case& c : cases) {
    TempDir case_dir;
    FakePlatform case_platform;
    case_dir.write("USERS.LST", dos("Doe, John   2:600/7.1\n"));
    case_dir.set_mtime("USERS.LST", epoch_seconds(2007, 9, 15));
    case_dir.write("USERS.STL", dos("Boss,2:600/1\n" + P1 + "\n"));
    case_dir.set_mtime("USERS.STL", c.stl_time);
    case_platform.program_handler = [&case_dir](const FakePlatform::ProgramCall&) {
      case_dir.write("USERS.STL", dos("Boss,2:600/7\n" + P1 + "\n"));
      return 0;
    };
    std::vector<std::string> args = kOptions;
    args.push_back("i=USERS.LST");
    ASSERT_EQ(run_in(case_dir, case_platform, args), 0) << c.what << case_platform.console;
    EXPECT_EQ(case_platform.program_calls.size(), c.calls) << c.what;
    EXPECT_EQ(after_header(case_dir.read("P28-LIST.278")), head_lines() + dos(";\n" + std::string(c.boss) + "\n" + P1 + "\n"))
        << c.what;
  }
}

// A program that fails and one that cannot be started, reported as -1, end the run alike. The
// converter is called with the log closed, so the test also checks that the lines from before the
// call are still there.
TEST_F(MergeRun, FailingConverterEndsWithNinetySixAndKeepsTheLog) {
  struct Case {
    const char* what;
    int status;
    std::string message;
  } cases[] = {
      {"exit status 11", 11, "Error 11 calling PcMerge.\n"},
      {"cannot be started", -1, "Error -1 calling PcMerge.\n"},
  };
  for (const Case& c : cases) {
    TempDir case_dir;
    FakePlatform case_platform;
    case_dir.write("USERS.LST", dos("Doe, John   2:600/7.1\n"));
    case_platform.program_handler = [&c](const FakePlatform::ProgramCall&) { return c.status; };
    std::vector<std::string> args = kOptions;
    args.push_back("i=USERS.LST");
    EXPECT_EQ(run_in(case_dir, case_platform, args), 96) << c.what;
    std::string log = strip_log_stamps(case_dir.read("TORVEX.LOG"));
    EXPECT_NE(log.find("# Calling PcMerge to convert USERS.LST to USERS.STL\r\n"
                       "? " + dos(c.message) + "? Torvex aborted.\r\n"),
              std::string::npos)
        << c.what << "\n" << log;
    EXPECT_NE(log.find("# Pass1, scanning segment: USERS.LST  (FidoUser)\r\n"), std::string::npos) << log;
  }
}

// Node 1 is listed plainly, 2 is Hold, 3 is Down and 4 is missing from the nodelist. The mask
// values add up: 1 drops node 4, 2 drops node 2, 4 drops node 3, and 7 = 1 + 2 + 4 leaves node 1
// alone. Here k=8 and -k drop none.
TEST(MergeRunKillMask, BossesLeftOutByTheirNodelistStatus) {
  struct Case {
    const char* kill;
    std::vector<int> nodes;  // the bosses that stay, in list order
  } cases[] = {
      {"k=8", {1, 2, 3, 4}}, {"k=1", {1, 2, 3}}, {"k=2", {1, 3, 4}}, {"k=4", {1, 2, 4}}, {"k=7", {1}}, {"-k", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FakePlatform platform;
    dir.write("NODELIST.122", "Zone,2\r\nHost,280\r\n,1\r\nHold,2\r\nDown,3\r\n\x1a");
    std::string text;
    for (int node = 1; node <= 4; ++node) text += "Boss,2:280/" + std::to_string(node) + "\n" + P1 + "\n";
    dir.write("SEG.LST", dos(text));
    ASSERT_EQ(run_in(dir, platform, {"-h", "-t", "-d", "y=Test_List", "p=P28-LIST", "n=NODELIST.122", c.kill,
                                     "i=SEG.LST"}),
              0)
        << c.kill << platform.console;
    std::string expected;
    for (int node : c.nodes) expected += ";\r\nBoss,2:280/" + std::to_string(node) + "\r\n" + dos(P1 + "\n");
    std::string body = after_header(dir.read("P28-LIST.278"));
    // These runs use other options than kOptions, so head_lines() is no measure for their head.
    // The comparison starts at the first boss instead.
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
  // The addresses differ and each boss has a point, so none can drop out for another reason before
  // the table is full.
  for (int i = 1; i <= 10001; ++i) text += "Boss,2:280/" + std::to_string(i) + "\n" + P1 + "\n";
  dir.write("BIG.LST", dos(text));
  EXPECT_EQ(run({"BIG.LST"}), 95);
  EXPECT_NE(platform.console.find("Too many bosses..\nTorvex aborted.\n"), std::string::npos);
  // The fatal end must not leave a partial list under the final name.
  EXPECT_FALSE(dir.exists("P28-LIST.278"));
}

// 200 segments of 45 bosses make 9000, which must pass where the 10001 of the test above fail. The
// net number is s + 1, so no address occurs twice, and the expected text grows in the order in
// which the segments are named.
TEST_F(MergeRun, ManyBossesAndSegments) {
  std::string expected;
  std::vector<std::string> names;
  for (int s = 0; s < 200; ++s) {
    std::string text;
    for (int b = 1; b <= 45; ++b) {
      std::string boss = "Boss,2:" + std::to_string(s + 1) + "/" + std::to_string(b) + "\n";
      text += boss + P1 + "\n";
      expected += ";\n" + boss + P1 + "\n";
    }
    names.push_back("S" + std::to_string(s) + ".LST");
    dir.write(names.back(), dos(text));
  }
  // The console text is cut to 2000 characters, since a failure with 200 segments would otherwise
  // flood the test output.
  ASSERT_EQ(run(names), 0) << platform.console.substr(0, 2000);
  std::string bytes = list();
  EXPECT_TRUE(is_valid_list(bytes));
  EXPECT_EQ(after_header(bytes), head_lines() + dos(expected));
}

}  // namespace
}  // namespace torvex::testing
