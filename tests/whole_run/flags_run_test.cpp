// Whole runs: flags fields checked against a flag control file on their way
// into the list, every report with its caret under the flag concerned.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <vector>

#include "support/list_check.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const char kFlagControl[] =
    "; flags of the region\r\n"
    "FLAGS CM XA V34 V32B INA\r\n"
    "USER ENC\r\n"
    "IFLAGS IBN\r\n"
    "REDUNDANT V34 V32B\r\n"
    "CONVERT V32T V32B\r\n";

const char kSegment[] =
    "Boss,2:280/1,Boss System,Town,Boss Name,31-20-1111111,9600,CM,XA\r\n"
    ",1,Point One,Town,Joe Bloggs,-Unpublished-,9600,cm,v34,v32b,U,ENC\r\n"
    ",2,Point Two,Town,Jan Smit,-Unpublished-,9600,V32T,XYZ,INA:bbs.example.org,IBN\r\n"
    ",3,bbs.example.org,Town,Piet Jansen,-Unpublished-,9600,IBN,U,CM\r\n"
    ",4,Point Four,Town,Kees Jong,-Unpublished-,9600,IBN,CM,CM,INA\r\n";

const char kBody[] =
    "Boss,2:280/1,Boss_System,Town,Boss_Name,31-20-1111111,9600,CM,XA\r\n"
    ",1,Point_One,Town,Joe_Bloggs,-Unpublished-,9600,CM,V34,U,ENC\r\n"
    ",2,Point_Two,Town,Jan_Smit,-Unpublished-,9600,V32B,INA:bbs.example.org,IBN\r\n"
    ",3,bbs.example.org,Town,Piet_Jansen,-Unpublished-,9600,CM,IBN\r\n"
    ",4,Point_Four,Town,Kees_Jong,-Unpublished-,9600,CM\r\n";

// A report as the console shows it: the message, the line it concerns, and
// the flag the caret under that line must point at.
struct Report {
  std::string message;
  std::string flag;
};

std::vector<std::string> console_lines(const std::string& console) {
  std::vector<std::string> lines;
  std::istringstream in(console);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FlagsRun, FlagControlFileDrivesTheFlagChecks) {
  const Report reports[] = {
      {"Line number 2 : Redundant flag V32B removed due to V34", "V34"},
      {"Line number 3 : Erroneus flag V32T replaced by V32B", "V32T"},
      {"Line number 3 : Illegal flag removed: XYZ", "XYZ"},
      {"Line number 4 : Flag moved to regular flag field: CM", "CM"},
      {"Line number 5 : Missing/invalid fqdn/ip-quad, flag removed: INA", "INA"},
      {"Line number 5 : No associated fqdn/ip-quad, flag removed: IBN", "IBN"},
      {"Line number 5 : Duplicate flag removed: CM", "CM"},
  };
  for (const char* item : {"f=@FLAGS.CTL", "f=@flags.ctl"}) {
    SCOPED_TRACE(item);
    TempDir dir;
    dir.write("FLAGS.CTL", kFlagControl);
    dir.write("SEG28.001", kSegment);
    FakePlatform platform;
    ASSERT_EQ(run_in(dir, platform, {"i=SEG28", "-n", "-h", "-t", "-j=INA", item}), 0) << platform.console;

    const std::string list = dir.read("P28-LIST.278");
    EXPECT_TRUE(is_valid_list(list));
    const size_t body = list.find("\r\nBoss,");
    ASSERT_NE(body, std::string::npos) << list;
    EXPECT_EQ(list.substr(body + 2, sizeof kBody - 1), kBody) << list;

    EXPECT_NE(platform.console.find(std::string("Reading flag control file ") + (item + 3) + "\n"),
              std::string::npos)
        << platform.console;
    const std::vector<std::string> lines = console_lines(platform.console);
    size_t at = 0;
    for (const Report& r : reports) {
      while (at < lines.size() && lines[at] != r.message) ++at;
      ASSERT_LT(at + 2, lines.size()) << "missing in order: " << r.message << "\n" << platform.console;
      const std::string& echo = lines[at + 1];
      const std::string& caret = lines[at + 2];
      ASSERT_EQ(caret.find_first_not_of(' '), caret.size() - 1) << r.message;
      ASSERT_EQ(caret.back(), '^') << r.message;
      const size_t column = caret.size() - 1;
      // The caret stands under the flag as it came in (before its case was
      // normalised), right after a comma of the flags field.
      std::string flag_as_read = echo.substr(column, r.flag.size());
      for (char& c : flag_as_read) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(flag_as_read, r.flag) << r.message << "\n" << echo << "\n" << caret;
      EXPECT_EQ(echo[column - 1], ',') << r.message;
      ++at;
    }
  }
}

}  // namespace
}  // namespace torvex::testing
