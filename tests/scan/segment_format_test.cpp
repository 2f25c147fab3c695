/*
 * Checks how the format of a segment is recognised, first line by line and then for whole files.
 * Four predicates each test one line for one format. detect_segment_format reads an open file and
 * takes the format of the first line that fits, giving up after ten examined lines.
 */
#include "scan/segment_format.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

// Each line is put to all four predicates, so a row also proves that the formats do not overlap. A
// boss line needs a number directly after the comma, with or without a zone. A FidoUser line
// allows at most one blank after the comma and a single first name. The reversed form accepts even
// an empty address, as " John" shows.
TEST(SegmentFormat, LineTests) {
  struct Case {
    const char* line;
    bool boss, point, fidouser, reversed;
  } cases[] = {
      {"Boss,2:512/100", true, false, false, false},
      {"bOSS,512/100", true, false, false, false},
      {"Boss,x", false, false, false, false},
      {"Boss,", false, false, false, false},
      {"Boss, 2:512/100", false, false, false, false},
      {"ZONE,2,Europe", false, true, false, false},
      {"Region,28,Nordic", false, true, false, false},
      {"host,512,Net", false, true, false, false},
      {"Zone,x", false, false, false, false},
      {"Hub,100,Hub", false, false, false, false},
      {"Doe, John      2:512/100.1", false, false, true, false},
      {"Doe,John 2:512/100.1", false, false, true, false},
      {"Van Doe, J2 2:512/100.1", false, false, true, false},
      {"Doe, John Jr.  2:512/100.1", false, false, false, false},
      {"Doe,  John  2:512/100.1", false, false, false, false},
      {"Doe, John", false, false, false, false},
      {"Doe-Roe, John 2:1/1.1", false, false, false, false},
      {"2:512/100.1   John Doe", false, false, false, true},
      {"512/100.1 J", false, false, false, true},
      {" John", false, false, false, true},
      {"1,John Doe", false, false, false, false},
      {",1,Sys,Loc,Joe_Doe", false, false, false, false},
      {"2:512/100.1", false, false, false, false},
      {"2:512/100.1  7", false, false, false, false},
      {"2:512/100.1\t John", false, false, false, false},  // a tab is no blank here
      {"\xE9 John", false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fits_boss_format(c.line), c.boss) << c.line;
    EXPECT_EQ(fits_point_format(c.line), c.point) << c.line;
    EXPECT_EQ(fits_fidouser_list(c.line), c.fidouser) << c.line;
    EXPECT_EQ(fits_reversed_fidouser_list(c.line), c.reversed) << c.line;
  }
}

TEST(SegmentFormat, DetectionFromTheFirstLines) {
  // Nine lines that fit no format bring the count to the edge: a fitting line after them is the
  // tenth and is examined, but with one more misfit between, it is the eleventh and is ignored.
  // Comments and empty lines do not count, while a line holding one blank does.
  std::string nine_misfits;
  for (int i = 0; i < 9; ++i) nine_misfits += ",1,Sys,Loc,Joe_Doe\r\n";
  // Two texts need care in C++. The one with a NUL is given its length, 21, because it would
  // otherwise end at "Bo". The end-of-file mark is a literal of its own, since the B of Boss would
  // be read as another hex digit of the escape.
  struct Case {
    const char* what;
    std::string text;
    int16_t format;
  } cases[] = {
      {"boss line first", ";S comment\r\n\r\nBoss,2:512/100\r\n,1,Sys\r\n", kFormatBoss},
      {"zone line", "ZONE,2,Europe\r\n", kFormatPoint},
      {"region line", ";A\r\nRegion,28,Nordic\r\n", kFormatPoint},
      {"zone without number, then host", "Zone,x\r\nHost,512,Net\r\n", kFormatPoint},
      {"fidouser", "Doe, John      2:512/100.1\r\n", kFormatFidoUser},
      {"reversed fidouser", "2:512/100.1   John Doe\r\n", kFormatReversedFidoUser},
      {"boss before a later fidouser line", "Boss,2:1/1\r\nDoe, John 2:1/1.1\r\n", kFormatBoss},
      {"only comments", ";S one\r\n;A two\r\n", kFormatUnknown},
      {"empty file", "", kFormatUnknown},
      {"tenth examined line fits", nine_misfits + "Boss,2:1/1\r\n", kFormatBoss},
      {"eleventh examined line fits", nine_misfits + "x\r\nBoss,2:1/1\r\n", kFormatUnknown},
      {"comments and empty lines are not examined",
       ";1\r\n\r\n;2\r\n\r\n;3\r\n;4\r\n;5\r\n;6\r\n;7\r\n;8\r\n;9\r\n;10\r\nBoss,2:1/1\r\n", kFormatBoss},
      {"blank lines are examined", nine_misfits + " \r\nBoss,2:1/1\r\n", kFormatUnknown},
      {"end-of-file mark", "x\r\n\x1a" "Boss,2:1/1\r\n", kFormatUnknown},
      {"NUL inside the line", std::string("Bo\0ss,2:1/1\r\nHost,1\r\n", 21), kFormatPoint},
      {"long line cut", std::string(100000, 'x') + "\r\nZone,2\r\n", kFormatPoint},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    TempDir dir;
    dir.write("SEG.LST", c.text);
    auto file = TextFile::open(platform, dir.file("SEG.LST"), OpenMode::read);
    ASSERT_TRUE(file);
    // Nothing behind the end-of-file mark is considered, and a line of 100000 characters counts as
    // one, so the Zone line after it still decides.
    EXPECT_EQ(detect_segment_format(*file), c.format) << c.what;
  }
}

}  // namespace
}  // namespace torvex::testing
