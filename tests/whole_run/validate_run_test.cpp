// Whole runs: point lines repaired on their way into the list, and the
// published numbers of the points listed in the phone list file.
#include <gtest/gtest.h>

#include "support/list_check.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// Each line needs some repair on its way into the list: blanks inside fields become underscores,
// the byte 0x82 a question mark, -UNPUBLISHED- gets its usual case, blanks at the end go, and the
// speed 9600b becomes 2400.
const char kSegment[] =
    "Boss,2:280/1,Boss System,Town,Boss Name,31-20-1111111,9600,CM\r\n"
    ",1,Point One,Old Town,Joe Bloggs,31-20-1234567,9600,CM,XA\r\n"
    ",2,Caf\x82,Town,Jan Smit,-UNPUBLISHED-,300   \r\n"
    ",3,Point Three,Town,Piet Jansen,020-1111111,9600b\r\n";

// An empty phone list and a missing one both read as an empty string, so the file's existence is a
// field of its own.
struct ValidateRunCase {
  const char* what;
  std::vector<std::string> options;
  std::string body;   // the Boss and point lines as listed
  std::string phone;  // the phone list file; empty when none is written
  bool phone_file_exists;
};

// The phone list takes the points with a published number and keeps their speed as received: point
// 3 has 9600b there but 2400 in the list. In the second case u=BOSS also hides 020-1111111, the
// boss's 31-20-1111111 written without its country code, while the Boss line keeps its number.
// With +f an empty file is still written; with -f there is none, although two points are
// published.
TEST(ValidateRun, LinesAndPhoneList) {
  const ValidateRunCase cases[] = {
      {"published points listed when first needed",
       {},
       "Boss,2:280/1,Boss_System,Town,Boss_Name,31-20-1111111,9600,CM\r\n"
       ",1,Point_One,Old_Town,Joe_Bloggs,31-20-1234567,9600,CM,XA\r\n"
       ",2,Caf?,Town,Jan_Smit,-Unpublished-,300\r\n"
       ",3,Point_Three,Town,Piet_Jansen,020-1111111,2400\r\n",
       "2:280/1.1,Point_One,Old_Town,Joe_Bloggs,31-20-1234567,9600,CM,XA\r\n"
       "2:280/1.3,Point_Three,Town,Piet_Jansen,020-1111111,9600b\r\n",
       true},
      {"the boss's own number hidden, nothing left to list",
       {"u=BOSS", "u=31-20-1234567", "+p", "b=300,2400"},
       "Boss,2:280/1,Boss_System,Town,Boss_Name,31-20-1111111,2400,CM\r\n"
       "Point,1,Point_One,Old_Town,Joe_Bloggs,-Unpublished-,300,CM,XA\r\n"
       "Point,2,Caf?,Town,Jan_Smit,-Unpublished-,300\r\n"
       "Point,3,Point_Three,Town,Piet_Jansen,-Unpublished-,300\r\n",
       "", false},
      {"mode 1 writes the file with the list, even empty",
       {"+f", "u=ALL"},
       "Boss,2:280/1,Boss_System,Town,Boss_Name,-Unpublished-,9600,CM\r\n"
       ",1,Point_One,Old_Town,Joe_Bloggs,-Unpublished-,9600,CM,XA\r\n"
       ",2,Caf?,Town,Jan_Smit,-Unpublished-,300\r\n"
       ",3,Point_Three,Town,Piet_Jansen,-Unpublished-,2400\r\n",
       "", true},
      {"never in mode -1",
       {"-f", "-e=1"},
       "Boss,2:280/1,Boss_System,Town,Boss_Name,31-20-1111111,9600,CM\r\n"
       ",1,Point_One,Old_Town,Joe_Bloggs,31-20-1234567,9600,CM,XA\r\n"
       ",3,Point_Three,Town,Piet_Jansen,020-1111111,2400\r\n",
       "", false},
  };
  for (const ValidateRunCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("SEG28.001", kSegment);
    std::vector<std::string> args = {"i=SEG28", "-n", "-h", "-t"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    FakePlatform platform;
    ASSERT_EQ(run_in(dir, platform, args), 0) << platform.console;
    const std::string list = dir.read("P28-LIST.278");
    EXPECT_TRUE(is_valid_list(list));
    // The list's opening lines are skipped by looking for the first Boss line; the 2 added below
    // steps over the CR LF before it.
    const size_t body = list.find("\r\nBoss,");
    ASSERT_NE(body, std::string::npos) << list;
    EXPECT_EQ(list.substr(body + 2, c.body.size()), c.body) << list;
    EXPECT_EQ(dir.exists("P28-LIST.FON"), c.phone_file_exists);
    EXPECT_EQ(dir.read("P28-LIST.FON"), c.phone);
  }
}

TEST(ValidateRun, PhoneListThatCannotBeWrittenEndsTheRun) {
  for (const char* diff_switch : {"d", "-d"}) {
    SCOPED_TRACE(diff_switch);
    TempDir dir;
    dir.write("SEG28.001", kSegment);
    FakePlatform platform;
    dir.write("P28-LIST.FON", "last week's phone list\r\n");
    platform.fail_writes_suffix = "P28-LIST.$ON";
    platform.fail_writes_after = 5;
    EXPECT_EQ(run_in(dir, platform, {"i=SEG28", "-n", "-h", "-t", diff_switch}), 10);
    EXPECT_EQ(dir.read("P28-LIST.FON"), "last week's phone list\r\n");
    EXPECT_FALSE(dir.exists("P28-LIST.$ON"));
    // The message gives the final name, not the temporary one that failed.
    EXPECT_NE(platform.console.find("Can't open output file: P28-LIST.FON\nTorvex aborted.\n"), std::string::npos)
        << platform.console;
    EXPECT_EQ(platform.console.find("TORVEX completed"), std::string::npos);
  }
}

}  // namespace
}  // namespace torvex::testing
