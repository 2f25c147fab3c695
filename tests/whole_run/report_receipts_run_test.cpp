// Whole runs with text and netmail reports: the receipt ("no problems") only
// for a segment that went into the list as sent, the bosses left out named
// one a line with their reason, and the lines the field checks changed
// without a word counted as normalised.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/list_bytes.h"
#include "support/stored_message.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const std::string kPoint = ",1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\n";
const char* const kReceipt = "No problems found in this segment.";

struct ReceiptCase {
  const char* what;
  std::string segment;
  std::vector<std::string> options;
  std::string subject;                // after "Pointlist segment SEG.LST: "
  bool receipt;                       // the report holds the receipt line
  std::vector<std::string> left_out;  // the lines naming the bosses left out, in order
  std::string absent_line;            // a line the report must not hold; empty for none
};

TEST(ReportReceipts, OnlyASegmentTakenAsSentGetsOne) {
  const ReceiptCase cases[] = {
      {"clean", "Boss,2:280/1\n" + kPoint, {}, "no problems", true, {}, ""},
      {"a problem", "Boss,2:280/1\n" + kPoint + ",2,Two,Town,Joe,-Unpublished-,9600\n", {}, "1 problems", false, {},
       ""},
      {"bosses left out, the rest clean",
       "Boss,2:280/1\n" + kPoint + "Boss,2:280/4\n" + kPoint + "Boss,2:280/2\n" + kPoint + "Boss,2:280/3\n" + kPoint +
           "Boss,2:280/7\n" + kPoint,
       {"n=NODELIST.122", "k=7", "x=2:280/7.0"},
       "1 problems, 4 bosses left out",
       false,
       {"2:280/4 not in the nodelist", "2:280/2 Hold", "2:280/3 Down", "2:280/7 excluded"},
       ""},
      {"a boss without points", "Boss,2:280/1\nBoss,2:280/2\n" + kPoint, {}, "1 problems, 1 boss left out", false,
       {"2:280/1 without points"}, ""},
      // The only problem is the warning that the segment gives no points.
      {"no point written", "Boss,2:280/4\n" + kPoint, {"n=NODELIST.122", "k=1"},
       "1 problems, 1 boss left out", false, {"2:280/4 not in the nodelist"}, ""},
      {"nothing at all", ";A comment only\n", {}, "no points written", false, {},
       "Bosses left out with all their points:"},
  };
  for (const ReceiptCase& c : cases) {
    TempDir dir;
    FakePlatform platform;
    std::filesystem::create_directory(dir.path() / "rep");
    std::filesystem::create_directory(dir.path() / "net");
    dir.write("NODELIST.122", "Zone,2\r\nHost,280\r\n,1\r\nHold,2\r\nDown,3\r\n,7\r\n\x1a");
    dir.write("SEG.LST", to_crlf(c.segment));
    platform.env["TORVEX_REPORTS"] = "rep";
    platform.env["TORVEX_NETMAIL"] = "net,2:280/100";
    std::vector<std::string> args = {"-h", "-t", "-d", "y=Test_List", "p=P28-LIST", "i=SEG.LST"};
    if (c.options.empty()) args.push_back("-n");
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(run_in(dir, platform, args), 0) << c.what << platform.console;

    std::string report = dir.read("rep/SEG.RPT");
    EXPECT_EQ(report.find(kReceipt) != std::string::npos, c.receipt) << c.what << "\n" << report;
    std::string named;
    for (const std::string& line : c.left_out) named += line + "\r\n";
    if (!c.left_out.empty()) {
      EXPECT_NE(report.find("\r\nBosses left out with all their points:\r\n" + named + "\r\n"), std::string::npos)
          << c.what << "\n" << report;
    }
    if (!c.absent_line.empty()) {
      EXPECT_EQ(report.find(c.absent_line), std::string::npos) << c.what << "\n" << report;
    }

    std::optional<StoredMessage> message = read_stored_message(dir.read("net/2.msg"));
    if (c.segment[0] == ';') {
      EXPECT_FALSE(message.has_value()) << c.what;  // no Boss line: no netmail
      continue;
    }
    ASSERT_TRUE(message.has_value()) << c.what;
    EXPECT_EQ(message->subject, "Pointlist segment SEG.LST: " + c.subject) << c.what;
  }
}

// Blanks turned into underscores and flags into capitals, with no problem
// reported, count as normalised; a point-format keyword line does not.
TEST(ReportReceipts, SilentRepairsCountAsNormalised) {
  struct Case {
    const char* what;
    const char* name;
    std::string segment;
    int normalised;
  } cases[] = {
      {"as sent", "SEG.LST", "Boss,2:280/1\n" + kPoint, 0},
      {"name and flag case", "SEG.LST", "Boss,2:280/1\n,1,Point_One,Town,Anna Smit,-Unpublished-,9600,cm\n" + kPoint,
       1},
      {"point format keywords", "NET.PTS", "Zone,2,Europe\nHost,280,Net\n,1,Node\nPoint,1,P,Town,Joe_Doe,-Unpublished-,9600\n",
       0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FakePlatform platform;
    std::filesystem::create_directory(dir.path() / "rep");
    dir.write(c.name, to_crlf(c.segment));
    platform.env["TORVEX_REPORTS"] = "rep";
    ASSERT_EQ(run_in(dir, platform, {"-n", "-h", "-t", "-d", "p=P28-LIST", std::string("i=") + c.name}), 0)
        << c.what << platform.console;
    std::string report = dir.read("rep/" + std::filesystem::path(c.name).stem().string() + ".RPT");
    EXPECT_NE(report.find("Lines normalised : " + std::to_string(c.normalised) + "\r\n"), std::string::npos)
        << c.what << "\n" << report;
    EXPECT_NE(report.find("Lines repaired   : 0\r\n"), std::string::npos) << c.what << "\n" << report;
  }
}

}  // namespace
}  // namespace torvex::testing
