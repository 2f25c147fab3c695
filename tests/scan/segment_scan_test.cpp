/*
 * Feeds small lists to scan_segment and compares the returned format, the console text and the
 * boss table. A scan writes the text into the temporary directory, opens it through the fake
 * platform and hands the open file over. The format tables go through run_cases, which starts each
 * row from a new context. The later tests call scan directly, because they need settings, a log
 * file or records that live on between two scans.
 */
#include "scan/segment_scan.h"

#include <gtest/gtest.h>

#include "report/log.h"
#include "base/fatal.h"
#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

struct ScanFixture : ::testing::Test {
  FakePlatform platform;
  TempDir dir;
  // Members are destroyed in reverse order, so the context goes before the platform it was built
  // on.
  std::unique_ptr<RunContext> ctx;

  void SetUp() override { reset(); }
  // Replaces the whole context, so settings and boss records from an earlier scan are gone; of the
  // platform only the console text is emptied. ASSERT_TRUE compiles only in a function that
  // returns void, so the return type has to stay.
  void reset() {
    platform.console.clear();
    ctx = std::make_unique<RunContext>(platform);
    ASSERT_TRUE(allocate_boss_table(ctx->bosses, kMinBossCapacity));
  }
  // Scans a segment holding text; returns its format and leaves the console output.
  int16_t scan(const std::string& text, const std::string& name = "SEG.LST") {
    dir.write(name, text);
    auto file = TextFile::open(platform, dir.file(name), OpenMode::read);
    EXPECT_TRUE(file);
    // This text becomes the start of the first console line. It ends in a blank and the expected
    // format names begin with one, hence the two blanks in "SEG.LST  (FidoUser)".
    ctx->log.message_buffer = "Pass1, scanning segment: " + name + " ";
    return scan_segment(*ctx, ctx->bosses, std::move(file), name);
  }
  // The boss records in the order they were appended.
  std::string records() const {
    // Every record is followed by a blank, so an expected string such as "2:1/1 " must end in one
    // too, and an empty table gives an empty string.
    std::string result;
    for (int i = 0; i < ctx->bosses.count; ++i) {
      const BossRecord& r = ctx->bosses.records[static_cast<size_t>(i)];
      result += format_text("%u:%u/%u ", r.zone, r.net, r.node);
    }
    return result;
  }
};

std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// Rows are filled by position; node_line_skip stands last with a default so that rows can leave it
// out.
struct ScanCase {
  const char* what;
  std::string text;
  int16_t format;
  std::string console;  // after the first line
  std::string records;
  bool node_line_skip = false;
};

// Uses EXPECT checks, so a row that differs does not keep the remaining rows from running; the
// what text tells which row it was.
void run_cases(ScanFixture& fixture, const std::vector<ScanCase>& cases, const std::string& first_line) {
  for (const ScanCase& c : cases) {
    fixture.reset();
    // Must follow reset, which builds new settings along with the new context.
    fixture.ctx->settings.node_line_skip = c.node_line_skip;
    EXPECT_EQ(fixture.scan(c.text), c.format) << c.what;
    EXPECT_EQ(fixture.platform.console, "Pass1, scanning segment: SEG.LST " + first_line + c.console) << c.what;
    EXPECT_EQ(fixture.records(), c.records) << c.what;
  }
}

// After a boss line, any line that is not a boss, a comment or blank is taken as a point. A
// rejected point still counts: in "point number 0" the only point line is refused, yet the total
// is 1. Points under a faulty boss line do not count, so that row expects 1 point out of three.
TEST_F(ScanFixture, BossFormat) {
  const std::string point = ",1,Sys,Loc,Joe_Doe,-Unpublished-,9600,XA\r\n";
  // The caret line marks the column of the fault: for "Boss,x" five blanks put it under the x. In
  // the end-of-file row the mark is a literal of its own, and neither the point nor the boss
  // behind it may show up in the totals.
  std::vector<ScanCase> cases = {
      {"boss with two points", "Boss,2:512/100\r\n" + point + ",2,Sys\r\n", kFormatBoss,
       "2 Points and 1 Bosses scanned.\n", "2:512/100 "},
      {"net and node only", ";S x\r\nBOSS,512/100\r\n" + point, kFormatBoss, "1 Points and 1 Bosses scanned.\n",
       "2:512/100 "},
      {"keyword field Point", "Boss,2:1/1\r\nPoint,1,Sys\r\n", kFormatBoss, "1 Points and 1 Bosses scanned.\n",
       "2:1/1 "},
      {"same boss twice", "Boss,2:1/1\r\n" + point + "Boss,2:1/1\r\n" + point, kFormatBoss,
       "2 Points and 2 Bosses scanned.\n", "2:1/1 2:1/1 "},
      {"faulty boss line skips its points", "Boss,x\r\n" + point + point + "Boss,2:1/2\r\n" + point, kFormatBoss,
       "Line number 1 : Faulty BOSS line, all his points skipped.\nBoss,x\n     ^\n"
       "1 Points and 1 Bosses scanned.\n",
       "2:1/2 "},
      {"points before any boss are passed over", point + "Boss,2:1/1\r\n", kFormatBoss,
       "0 Points and 1 Bosses scanned.\n", "2:1/1 "},
      {"point number missing: line begins with a digit", "Boss,2:1/1\r\n1,Name,Loc\r\n", kFormatBoss,
       "Line number 2 : Error scannning number.\n1,Name,Loc\n^\nOffending line skipped\n"
       "1 Points and 1 Bosses scanned.\n",
       "2:1/1 "},
      {"point number not a number", "Boss,2:1/1\r\nPoint,x,Sys\r\n", kFormatBoss,
       "Line number 2 : Error scannning number.\nPoint,x,Sys\n      ^\nOffending line skipped\n"
       "1 Points and 1 Bosses scanned.\n",
       "2:1/1 "},
      {"no comma at all", "Boss,2:1/1\r\nabc\r\n", kFormatBoss,
       "Line number 2 : Error scannning number.\nabc\n   ^\nOffending line skipped\n"
       "1 Points and 1 Bosses scanned.\n",
       "2:1/1 "},
      {"point number 0", "Boss,2:1/1\r\n,0,Name\r\n", kFormatBoss,
       "Line number 2 : 0 is not a legal pointnumber.\n,0,Name\n ^\nOffending line skipped\n"
       "1 Points and 1 Bosses scanned.\n",
       "2:1/1 "},
      {"comments and blank lines count as lines", "Boss,2:1/1\r\n;c\r\n  \r\n\r\n,x\r\n", kFormatBoss,
       "Line number 5 : Error scannning number.\n,x\n ^\nOffending line skipped\n1 Points and 1 Bosses scanned.\n",
       "2:1/1 "},
      {"end-of-file mark at a line start", "Boss,2:1/1\r\n" + point + "\x1a" + point + "Boss,2:1/2\r\n", kFormatBoss,
       "1 Points and 1 Bosses scanned.\n", "2:1/1 "},
      {"only comments", ";S one\r\n;A two\r\n", kFormatUnknown, "0 Points and 0 Bosses scanned.\n", ""},
      {"unknown format scanned as boss format", repeated("junk\r\n", 10) + "Boss,2:1/1\r\n" + point, kFormatUnknown,
       "1 Points and 1 Bosses scanned.\n", "2:1/1 "},
      {"missing final line end", "Boss,2:1/1\r\n,1,Sys", kFormatBoss, "1 Points and 1 Bosses scanned.\n", "2:1/1 "},
  };
  // The rows that expect kFormatUnknown share this first line, since an unrecognized list is
  // reported and scanned as boss format.
  run_cases(*this, cases, " (St. Louis, Boss)\n");
}

// Here the address comes from the lines above a point: "Host,512" and ",100" give 2:512/100, while
// "Region,28" alone gives 2:28/0 and "Zone,3" gives 3:3/0. A boss is added only once a point is
// accepted, so two refused points leave 2 points and 0 bosses. Returning to node 100 after node
// 200 adds a new record, since earlier ones are not searched.
TEST_F(ScanFixture, PointFormat) {
  std::vector<ScanCase> cases = {
      {"points of one node add one boss", "Host,512,Net\r\n,100,Sys\r\nPoint,1,A\r\nPoint,2,B\r\n", kFormatPoint,
       "2 Points and 1 Bosses scanned.\n", "2:512/100 "},
      {"points before any node line", "Region,28,R\r\nPoint,1,A\r\nZone,3,Z\r\nPoint,1,A\r\n", kFormatPoint,
       "2 Points and 2 Bosses scanned.\n", "2:28/0 3:3/0 "},
      {"node met again adds a second record",
       "Host,512\r\n,100\r\nPoint,1\r\nHub,200\r\nPoint,1\r\n,100\r\nPoint,1\r\nPoint,2\r\n", kFormatPoint,
       "4 Points and 3 Bosses scanned.\n", "2:512/100 2:512/200 2:512/100 "},
      {"node keywords", "Zone,2\r\nHold,77\r\nPoint,1\r\nPVT,78\r\nPoint,1\r\nDOWN,79\r\nPoint,1\r\nkenl,80\r\nPoint,1\r\n",
       kFormatPoint, "4 Points and 4 Bosses scanned.\n", "2:2/77 2:2/78 2:2/79 2:2/80 "},
      {"point number not a digit", "Host,512\r\n,1\r\nPoint,x\r\nPoint, 1\r\n", kFormatPoint,
       "Line number 3 : Error scannning number.\nPoint,x\n      ^\nOffending line skipped\n"
       "Line number 4 : Error scannning number.\nPoint, 1\n      ^\nOffending line skipped\n"
       "2 Points and 0 Bosses scanned.\n",
       ""},
      {"point number 0", "Host,512\r\n,1\r\nPOINT,0\r\nPoint,3\r\n", kFormatPoint,
       "Line number 3 : 0 is not a legal pointnumber.\nPOINT,0\n      ^\nOffending line skipped\n"
       "2 Points and 1 Bosses scanned.\n",
       "2:512/1 "},
      {"other lines are passed over", "Host,512\r\nBoss,2:1/1\r\n,1\r\nJunk\r\nPoint,1\r\n", kFormatPoint,
       "1 Points and 1 Bosses scanned.\n", "2:512/1 "},
      {"zone without number keeps the zone", "Zone,4\r\nZone,x\r\nPoint,1\r\n", kFormatPoint,
       "1 Points and 1 Bosses scanned.\n", "4:4/0 "},
  };
  run_cases(*this, cases, " (St. Louis, Point)\n");
}

// This format adds one record for each accepted point, and the boss total counts different
// addresses: 2:1/2, 2:1/1, 2:1/2 are three records but 2 bosses. With node_line_skip set,
// addresses without a point number pass without a message, even the default zone warning, but
// still count as points.
TEST_F(ScanFixture, FidoUserList) {
  std::vector<ScanCase> cases = {
      {"two points of one boss", "Doe, John   2:512/100.1\r\nRoe, Jane   2:512/100.2\r\n", kFormatFidoUser,
       "2 Points and 1 Bosses scanned.\n", "2:512/100 2:512/100 "},
      {"bosses counted after sorting", "Aa, B 2:1/2.1\r\nCc, D 2:1/1.1\r\nEe, F 2:1/2.2\r\n", kFormatFidoUser,
       "3 Points and 2 Bosses scanned.\n", "2:1/2 2:1/1 2:1/2 "},
      {"default zone", "Doe, John   512/100.1\r\n", kFormatFidoUser,
       "Line number 1 : Warning: default ZONE (2) used.\nDoe, John   512/100.1\n            ^\n"
       "1 Points and 1 Bosses scanned.\n",
       "2:512/100 "},
      {"node address without point", "Doe, John   2:512/100.1\r\nRoe, Jane   2:512/100\r\n", kFormatFidoUser,
       "Line number 2 : Error scannning number.\nRoe, Jane   2:512/100\n            ^\nOffending line skipped\n"
       "2 Points and 1 Bosses scanned.\n",
       "2:512/100 "},
      {"node line skip", "Doe, John   2:512/100.1\r\nRoe, Jane   2:512/100\r\nRoe, Jim 512/7\r\n", kFormatFidoUser,
       "3 Points and 1 Bosses scanned.\n", "2:512/100 ", true},
      {"dashes, comments and blank lines", "---------\r\nDoe, John   2:1/1.1\r\n;x\r\n   \r\n", kFormatFidoUser,
       "1 Points and 1 Bosses scanned.\n", "2:1/1 "},
      {"no address at all", "Doe, John   2:1/1.1\r\nDoe, John\r\n", kFormatFidoUser,
       "Line number 2 : Error scannning number.\nDoe, John\n         ^\nOffending line skipped\n"
       "2 Points and 1 Bosses scanned.\n",
       "2:1/1 "},
      {"one-character line", "Doe, John   2:1/1.1\r\nX\r\n", kFormatFidoUser,
       "Line number 2 : Error scannning number.\nX\n ^\nOffending line skipped\n2 Points and 1 Bosses scanned.\n",
       "2:1/1 "},
  };
  run_cases(*this, cases, " (FidoUser)\n");
}

// With the address at the start of the line, the caret stands in the first column, both for the
// zone warning and for a refused line.
TEST_F(ScanFixture, ReversedFidoUserList) {
  std::vector<ScanCase> cases = {
      {"address first", "2:512/100.1   John Doe\r\n2:512/101.1   Jane Roe\r\n", kFormatReversedFidoUser,
       "2 Points and 2 Bosses scanned.\n", "2:512/100 2:512/101 "},
      {"default zone", "512/100.1 John Doe\r\n", kFormatReversedFidoUser,
       "Line number 1 : Warning: default ZONE (2) used.\n512/100.1 John Doe\n^\n1 Points and 1 Bosses scanned.\n",
       "2:512/100 "},
      {"nothing added", "2:512/100 John Doe\r\n", kFormatReversedFidoUser,
       "Line number 1 : Error scannning number.\n2:512/100 John Doe\n^\nOffending line skipped\n"
       "1 Points and 0 Bosses scanned.\n",
       ""},
  };
  run_cases(*this, cases, " (Rev FidoUser)\n");
}

// Both scans use one context and the same address, so records left by the first file would distort
// the second total if they were counted in.
TEST_F(ScanFixture, FidoUserCountsOnlyItsOwnRecords) {
  scan("Boss,2:1/1\r\n,1,S\r\nBoss,2:1/1\r\n,1,S\r\n");
  // Drops the output of the first scan so that the comparison below sees only the second.
  platform.console.clear();
  scan("Doe, John 2:1/1.1\r\nRoe, Jane 2:1/1.2\r\n", "USERS.LST");
  EXPECT_EQ(platform.console,
            "Pass1, scanning segment: USERS.LST  (FidoUser)\n2 Points and 1 Bosses scanned.\n");
  // Two records from each file: the table keeps them all, though the second scan printed 1 boss.
  EXPECT_EQ(ctx->bosses.count, 4);
}

TEST_F(ScanFixture, LogGetsBothLinesWithStamps) {
  ctx->settings.log_mode = 2;
  ctx->settings.log_file_name = dir.file("TORVEX.LOG");
  // The log has to be open before the scan and closed before it is read back.
  ASSERT_TRUE(open_log_file(*ctx));
  scan("Boss,2:1/1\r\nPoint,x\r\n");
  close_log_file(*ctx);
  // Log lines end in CR LF where the console has a bare LF. The caret line carries "#", while the
  // text lines of the same message carry "?".
  EXPECT_EQ(strip_log_stamps(dir.read("TORVEX.LOG")),
            "# Pass1, scanning segment: SEG.LST  (St. Louis, Boss)\r\n"
            "? Line number 2 : Error scannning number.\r\n"
            "? Point,x\r\n"
            "#       ^\r\n"
            "? Offending line skipped\r\n"
            "# 1 Points and 1 Bosses scanned.\r\n");
}

// No key is scripted and input_ended stays true, so the platform reports that no key can come.
// Both faulty lines are then refused, with other wording than outside query mode, and the scan
// goes on to its totals.
TEST_F(ScanFixture, QueryModeRejectedLinesAreSkipped) {
  ctx->settings.query_mode = true;
  scan("Boss,x\r\nBoss,2:1/1\r\nPoint,x\r\n");
  EXPECT_EQ(platform.console,
            "Pass1, scanning segment: SEG.LST  (St. Louis, Boss)\n"
            "Line number 1 : Faulty BOSS line, no boss, no points.\nBoss,x\n     ^\n"
            "Line number 3 : Error scannning number.\nPoint,x\n      ^\nLine rejected by operator\n"
            "1 Points and 1 Bosses scanned.\n");
}

// Each of the 500 nodes is different and has one point, so records, bosses and points must all
// come to 500.
TEST_F(ScanFixture, FileIsClosedAndItsBossesStayAfterTheScan) {
  std::string text;
  for (int i = 1; i <= 500; ++i) text += format_text("Boss,2:280/%d\r\n,1,S\r\n", i);
  scan(text);
  EXPECT_EQ(ctx->bosses.count, 500);
  EXPECT_NE(platform.console.find("500 Points and 500 Bosses scanned.\n"), std::string::npos);
}

// The scan has to leave by exception. FAIL is reached only if scan returns normally.
TEST_F(ScanFixture, TooManyBossesEndsTheScan) {
  std::string text;
  for (int i = 1; i <= 1200; ++i) text += format_text("Boss,2:280/%d\r\n", i);
  try {
    scan(text);
    FAIL() << "no fatal end";
  } catch (const FatalExit& fatal) {
    EXPECT_EQ(fatal.code, 95);
  }
  // The fixture owns the context, so the table can still be read after the exception; it stops at
  // 999 records although 1200 boss lines were offered.
  EXPECT_EQ(ctx->bosses.count, 999);
}

TEST_F(ScanFixture, BinaryJunkIsScannedWithoutHarm) {
  std::string junk;
  for (uint32_t i = 0; i < 300000; ++i) {
    // 7919 is odd, so each run of 256 steps yields every byte value once, starting 0, 239, 222.
    uint32_t byte = (i * 7919u) % 256u;
    // Byte 26 is replaced because an end-of-file mark at a line start would end the scan early.
    junk += static_cast<char>(byte == 26 ? 0 : byte);
  }
  // After the junk come a line of two million commas and a last line without a line end.
  std::string text = "Boss,2:1/1\r\n" + junk + "\r\n" + std::string(2000000, ',') + "\r\n,1,S";
  EXPECT_EQ(scan(text), kFormatBoss);
  // Only the presence of the totals is checked, not their numbers.
  EXPECT_NE(platform.console.find("Bosses scanned.\n"), std::string::npos);
}

}  // namespace
}  // namespace torvex::testing
