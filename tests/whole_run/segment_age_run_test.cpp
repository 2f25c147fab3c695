// Whole runs with TORVEX_SEGMENT_AGE: a segment whose local modification
// date lies more days before the run's local date than the variable allows
// gets one warning in pass 1, on the console, in the log and in its report.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/list_bytes.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const std::string kSegment = "Boss,2:280/1\n,1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\n";
const std::vector<std::string> kOptions = {"-n", "-h", "-t", "-d", "l", "p=P28-LIST", "i=SEG.LST"};
const char* const kWarning = "Segment not renewed since: ";

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(SegmentAge, OlderThanTheSetAgeAtTheDayBoundary) {
  struct Case {
    const char* what;
    int64_t changed;           // the segment's modification time, seconds since the epoch (UTC)
    int zone_hours;            // the local time zone, hours east of UTC
    const char* age;
    const char* warned_date;   // nullptr: no warning
  } cases[] = {
      {"ninety days", epoch_seconds(2007, 7, 4, 0, 0), 0, "90", nullptr},
      {"ninety-one days", epoch_seconds(2007, 7, 3, 23, 59), 0, "90", "3-Jul-2007"},
      {"ninety days by the local date", epoch_seconds(2007, 7, 3, 22, 30), 2, "90", nullptr},
      {"ninety-one days by the local date", epoch_seconds(2007, 7, 4, 2, 0), -3, "90", "3-Jul-2007"},
      {"sent yesterday", epoch_seconds(2007, 10, 1, 9, 0), 0, "1", nullptr},
      {"sent the day before", epoch_seconds(2007, 9, 30, 23, 0), 0, "1", "30-Sep-2007"},
      {"a year old, ten years allowed", epoch_seconds(2006, 10, 1), 0, "3650", nullptr},
      {"empty: no check", epoch_seconds(2000, 1, 1), 0, "", nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FakePlatform platform;
    if (c.zone_hours != 0) {
      int64_t offset = int64_t{c.zone_hours} * 3600;
      platform.zone_offset = [offset](int64_t) { return offset; };
      platform.set_time(2007, 10, 2);
    }
    std::filesystem::create_directory(dir.path() / "rep");
    dir.write("SEG.LST", to_crlf(kSegment));
    dir.set_mtime("SEG.LST", c.changed);
    platform.env["TORVEX_SEGMENT_AGE"] = c.age;
    platform.env["TORVEX_REPORTS"] = "rep";
    ASSERT_EQ(run_in(dir, platform, kOptions), 0) << c.what << platform.console;

    std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
    std::string report = dir.read("rep/SEG.RPT");
    if (c.warned_date == nullptr) {
      EXPECT_EQ(platform.console.find(kWarning), std::string::npos) << c.what << platform.console;
      EXPECT_EQ(report.find(kWarning), std::string::npos) << c.what;
      continue;
    }
    std::string warning = std::string(kWarning) + "SEG.LST " + c.warned_date;
    // Once, in pass 1: after the scan's figures, before the list is named.
    EXPECT_EQ(count_of(platform.console, warning), 1u) << c.what << platform.console;
    EXPECT_NE(log.find("# 1 Points and 1 Bosses scanned.\r\n? " + warning + "\r\n"), std::string::npos)
        << c.what << "\n" << log;
    EXPECT_NE(report.find("Found while scanning the segment:\r\n\r\n" + warning + "\r\nLine kept\r\n"),
              std::string::npos)
        << c.what << "\n" << report;
    // The segment is used as any other.
    EXPECT_NE(dir.read("P28-LIST.278").find("Joe_Doe"), std::string::npos) << c.what;
  }
}

TEST(SegmentAge, ValueThatIsNoDayCountEndsBeforeAnySegment) {
  for (const char* value : {"abc", "0", "3651", "-5", "+5", " 90", "90 ", "9x", "99999999999999999999"}) {
    TempDir dir;
    FakePlatform platform;
    dir.write("SEG.LST", to_crlf(kSegment));
    platform.env["TORVEX_SEGMENT_AGE"] = value;
    EXPECT_EQ(run_in(dir, platform, kOptions), 22) << value;
    EXPECT_NE(platform.console.find(std::string("Error opening file: TORVEX_SEGMENT_AGE=") + value +
                                    " (not a whole number from 1 to 3650)\nTorvex aborted.\n"),
              std::string::npos)
        << value << platform.console;
    EXPECT_EQ(platform.console.find("Pass1"), std::string::npos) << value;
    EXPECT_FALSE(dir.exists("P28-LIST.278")) << value;
  }
}

}  // namespace
}  // namespace torvex::testing
