// The read-back check of a difference file: applied to the old list it must
// give the new list; every way it can fail to is found and named.
#include "diff/difference_check.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/list_bytes.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

const std::string kOld = ";A old : 11111\nhead\na\nb\nc\n";
const std::string kNew = ";A new : 22222\nhead\na\nX\nc\nd\n";
const std::string kGoodDiff = ";A old : 11111\nD1\nA1\n;A new : 22222\nC2\nD1\nA1\nX\nC1\nA1\nd\n";

// Writes the three texts into a temporary directory of its own, so no case sees another's files,
// and returns the named fault, or nullopt when the rebuilt list equals the new one.
std::optional<std::string> fault_of(const std::string& old_text, const std::string& diff_text,
                                    const std::string& new_text) {
  FakePlatform platform;
  TempDir dir;
  // The lists end in the end-of-file mark, which is not compared.
  dir.write("OLD", to_crlf(old_text) + "\x1a");
  dir.write("DIFF", to_crlf(diff_text));
  dir.write("NEW", to_crlf(new_text) + "\x1a");
  auto old_list = TextFile::open(platform, dir.file("OLD"), OpenMode::read);
  auto diff = TextFile::open(platform, dir.file("DIFF"), OpenMode::read);
  auto new_list = TextFile::open(platform, dir.file("NEW"), OpenMode::read);
  return find_difference_fault(*old_list, *diff, *new_list);
}

TEST(DifferenceCheck, FaultsOfTheDifferenceFile) {
  // An add count counts these pieces, not whole lines: the case that appends this line adds it
  // with A2, while the copy in the old list is left over and dropped.
  const std::string long_line(1500, 'x');  // read as two pieces, in each file alike
  // The texts must not run into another fault before the one meant. For the C9 copy, kOld has 4
  // lines left after D1; the new list goes on with head, a, b, c and five z lines, so no line
  // differs before the old list runs out.
  struct Case {
    const char* what;
    std::string old_text, diff_text, new_text;
    std::optional<std::string> fault;
  } cases[] = {
      {"a difference file as written", kOld, kGoodDiff, kNew, std::nullopt},
      {"old lines left at the end are dropped", kOld + "e\nf\n", kGoodDiff, kNew, std::nullopt},
      {"long lines", kOld + long_line + "\n", kGoodDiff + "A2\n" + long_line + "\n", kNew + long_line + "\n",
       std::nullopt},
      {"empty", kOld, "", kNew, "the difference file is empty"},
      {"first line not the old list's", kOld, ";A other : 11111\nD1\nA1\n;A new : 22222\n", kNew,
       "its first line is not the old list's first line"},
      {"an unknown command", kOld, kGoodDiff + "X1\n", kNew, "line 12 of the difference file is no command"},
      {"a count of 0", kOld, kGoodDiff + "C0\n", kNew, "line 12 of the difference file is no command"},
      {"no count", kOld, kGoodDiff + "D\n", kNew, "line 12 of the difference file is no command"},
      {"a count with a sign", kOld, ";A old : 11111\nD+1\n", kNew, "line 2 of the difference file is no command"},
      {"a lower case command", kOld, ";A old : 11111\nd1\n", kNew, "line 2 of the difference file is no command"},
      {"a huge count", kOld, ";A old : 11111\nD99999999999999999999\n", kNew,
       "line 2 of the difference file is no command"},
      {"a copy past the old list's end", kOld, ";A old : 11111\nD1\nA1\n;A new : 22222\nC9\n",
       ";A new : 22222\nhead\na\nb\nc\nz\nz\nz\nz\nz\n",
       "the command on line 5 of the difference file goes past the old list's end"},
      {"a delete past the old list's end", kOld, ";A old : 11111\nD6\n", kNew,
       "the command on line 2 of the difference file goes past the old list's end"},
      {"an add command cut short", kOld, ";A old : 11111\nD1\nA2\n;A new : 22222\n", kNew,
       "the difference file ends inside the command on its line 3"},
      {"a line of the rebuilt list differs", kOld,
       ";A old : 11111\nD1\nA1\n;A new : 22222\nC2\nD1\nA1\nY\nC1\nA1\nd\n", kNew,
       "line 4 of the rebuilt list differs"},
      {"the rebuilt list ends early", kOld, ";A old : 11111\nD1\nA1\n;A new : 22222\nC2\n", kNew,
       "the rebuilt list ends after line 3, the new list goes on"},
      {"the rebuilt list goes on", kOld, kGoodDiff + "A1\ne\n", kNew,
       "line 7 of the rebuilt list is past the end of the new list"},
  };
  for (const Case& c : cases) EXPECT_EQ(fault_of(c.old_text, c.diff_text, c.new_text), c.fault) << c.what;
}

}  // namespace
}  // namespace torvex::testing
