// The built program run as a user runs it, through the shell.
#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

TEST(CommandLine, UsageRequestExitsWithZero) {
  TempDir dir;
  // The single quotes keep the shell from expanding ? to a one-character file name before the
  // program sees it.
  EXPECT_EQ(run_binary(dir, "'?'"), 0);
  std::string out = dir.read("out");
  // rfind with position 0 can match nowhere but at the start, so any output ahead of the banner
  // fails the test.
  EXPECT_EQ(out.rfind("\nTORVEX 1.07 beta 2007.08.02, Torvex utility\n\n\nTORVEX [-a] [-b]", 0), 0u) << out;
  EXPECT_NE(out.find("\n       [y=listname] [z=defaultzone] [*]\n"), std::string::npos) << out;
}

TEST(CommandLine, BadOptionExitsWithTwentyFour) {
  struct Case {
    const char* config;  // nullptr: none
    const char* arguments;
    int status;
    const char* expected;
  } cases[] = {
      {nullptr, "'w=1'", 24, "Unknown/unvalid option : w=1\nTorvex aborted.\n"},
      {"a\r\nw=1\r\n", "", 24, "Error reading config file, line 2.\nUnknown/unvalid option : w=1\n"},
      {nullptr, "'%TORVEX_SURELY_UNSET%'", 25, "Unknown environment variable : %TORVEX_SURELY_UNSET%\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.config) dir.write("TORVEX.CFG", c.config);
    EXPECT_EQ(run_binary(dir, c.arguments), c.status) << c.arguments;
    std::string out = dir.read("out");
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace torvex::testing
