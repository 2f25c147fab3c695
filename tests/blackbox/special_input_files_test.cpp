// The built program given a FIFO or a device where it reads an input file:
// each is refused as a file that cannot be opened, and the run ends as it
// does when that file is missing, instead of hanging in the open or reading
// for ever.
#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

constexpr int kLimitSeconds = 10;

TEST(SpecialInputFiles, FifoOrDeviceIsRefusedAsAFileThatCannotBeOpened) {
  struct Case {
    const char* fifo;       // created with mkfifo; nullptr: none
    const char* arguments;  // besides the segment
    int status;
    const char* expected;  // in the output
  } cases[] = {
      {"TORVEX.CFG", "-n -h -t", 0, "TORVEX completed"},
      {"HEAD.TXT", "-n h=HEAD.TXT -t", 0, "Header/trailer file not found: HEAD.TXT\n"},
      {nullptr, "-n h=/dev/zero -t", 0, "Header/trailer file not found: /dev/zero\n"},
      {"TAIL.TXT", "-n -h t=TAIL.TXT", 0, "Header/trailer file not found: TAIL.TXT\n"},
      // No key can come from /dev/null at the prompt to go on without the check.
      {"NL.001", "n=NL.001 -h -t", 97, "Can't find NL.001\n"},
      {"FLAGS.CTL", "-n -h -t f=@FLAGS.CTL", 22, "Error opening file: FLAGS.CTL\n"},
      {"MAGIC.CFG", "-n -h -t 'm=MAGIC.CFG PNTLIST $P$'", 0, "Error opening file: MAGIC.CFG\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("SEG.LST", "Boss,2:280/1\r\n,1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\r\n");
    if (c.fifo) {
      ASSERT_EQ(shell_status("mkfifo '" + dir.file(c.fifo) + "'"), 0);
    }
    int status = run_binary_within(dir, std::string("i=SEG.LST -d ") + c.arguments, kLimitSeconds);
    std::string out = dir.read("out");
    EXPECT_EQ(status, c.status) << c.arguments << "\n" << out;
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.arguments << "\n" << out;
    EXPECT_FALSE(dir.exists("MAGIC.$NW")) << c.arguments;
  }
}

}  // namespace
}  // namespace torvex::testing
