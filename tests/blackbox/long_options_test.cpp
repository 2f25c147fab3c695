// "--help" and "--version" as the only argument; anywhere else, and in any
// other spelling, they are option items like every other argument.
#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

constexpr const char* kBanner = "\nTORVEX 1.07 beta 2007.08.02, Torvex utility\n";

// A configuration file that fails on its first line shows whether it was read.
constexpr const char* kFailingConfig = "w=1\r\n";

TEST(LongOptions, HelpShowsTheUsageTextWithoutReadingTheConfiguration) {
  TempDir dir;
  dir.write("TORVEX.CFG", kFailingConfig);
  EXPECT_EQ(run_binary(dir, "--help"), 0);
  std::string out = dir.read("out");
  EXPECT_EQ(out.rfind(std::string(kBanner) + "\n\nTORVEX [-a] [-b]", 0), 0u) << out;
  EXPECT_NE(out.find("\n       [y=listname] [z=defaultzone] [*]\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("config file"), std::string::npos) << out;
}

TEST(LongOptions, VersionPrintsTheVersionLineOnly) {
  TempDir dir;
  dir.write("TORVEX.CFG", kFailingConfig);
  EXPECT_EQ(run_binary(dir, "--version"), 0);
  EXPECT_EQ(dir.read("out"), kBanner);
}

TEST(LongOptions, OtherwiseTheyAreOptionItems) {
  struct Case {
    const char* arguments;
    int status;
    const char* expected;
  } cases[] = {
      // Two arguments: "--help" is the item h with two minus signs, "--version" the unknown letter V.
      {"--help --version", 24, "Unknown/unvalid option : --version\n"},
      {"--version --help", 24, "Unknown/unvalid option : --version\n"},
      // Only the exact spellings count.
      {"--HELP", 16, "No input segment list provided.\n"},
      {"--version=2", 24, "Unknown/unvalid option : --version=2\n"},
      // "--" alone is two prefixes and no letter: an empty item.
      {"--", 16, "No input segment list provided.\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    EXPECT_EQ(run_binary(dir, c.arguments), c.status) << c.arguments;
    std::string out = dir.read("out");
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.arguments << "\n" << out;
    EXPECT_EQ(out.find("TORVEX [-a] [-b]"), std::string::npos) << c.arguments << "\n" << out;
  }
}

}  // namespace
}  // namespace torvex::testing
