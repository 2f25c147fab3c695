// Whole runs: the usage text, and how configuration errors end a run.
#include <gtest/gtest.h>

#include "config/config_file.h"
#include "run/run_context.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// Runs the program with chosen arguments and configuration text, and checks how far it gets by
// exit status, console text and the log file it leaves. Every run has its own fake platform and
// temporary directory, so no output or file carries over between cases. Console text is compared
// whole, banner first, so an extra or missing message fails a case too.
const std::string kBanner = "\nTORVEX 1.07 beta 2007.08.02, Torvex utility\n";
// A run whose configuration was accepted but names no segment ends with this text and status 16,
// which is how the tests below tell acceptance from a configuration error.
const std::string kNoSegments =
    "\nPlenty of memory for about 10000 bosses.\nNo input segment list provided.\nPress any key to abort.\n"
    "Torvex aborted.\n";

// Takes the expected text from show_usage itself on a separate platform, so a change of wording
// needs no change here.
std::string usage_text() {
  FakePlatform platform;
  RunContext ctx(platform);
  show_usage(ctx);
  return platform.console;
}

TEST(ConfigurationRun, UsageInsteadOfARun) {
  // Each is the sole argument of its run; even h=HEAD.TXT then asks for usage.
  for (std::string argument : {"?", "h", "H", "help", "h=HEAD.TXT", "?anything"}) {
    FakePlatform platform;
    TempDir dir;
    // Reading the file would fail: the usage request must not read it.
    dir.write(kConfigFileName, "w=1\n");
    EXPECT_EQ(run_in(dir, platform, {argument}), 0) << argument;
    EXPECT_EQ(platform.console, kBanner + usage_text()) << argument;
    // A fixed piece of the text, since the comparison above would also hold if show_usage printed
    // nothing.
    EXPECT_NE(platform.console.find("\nTORVEX [-a] [-b]"), std::string::npos);
  }
}

TEST(ConfigurationRun, ErrorsEndTheRun) {
  struct Case {
    const char* what;
    std::string config;  // empty: no configuration file
    std::vector<std::string> args;
    int status;
    std::string console;  // after the banner
  } cases[] = {
      {"usage mark among two arguments", "", {"?", "q"}, 24, "Unknown/unvalid option : ?\nTorvex aborted.\n"},
      {"-? is an item", "q\n", {"-?"}, 24,
       "Reading config file.\nUnknown/unvalid option : -?\nTorvex aborted.\n"},
      {"bad item on line 3", "a\r\n;comment\r\nw=1\r\nq\r\n", {}, 24,
       "Reading config file.\nError reading config file, line 3.\nUnknown/unvalid option : w=1\nTorvex aborted.\n"},
      {"unknown variable on line 7", "a\n\n;\n#\nq\n-a\nn=%NOVAR%\n", {}, 25,
       "Reading config file.\nError reading config file, line 7.\nUnknown environment variable : n=%NOVAR%\n"
       "Torvex aborted.\n"},
      {"bad point address", "x=2:512/100\n", {}, 24,
       "Reading config file.\nProblem with pointnumber: 2:512/100\nError reading config file, line 1.\n"
       "Unknown/unvalid option : x=2:512/100\nTorvex aborted.\n"},
      {"binary junk", std::string("\x01\x02\xff\0rest\n", 9), {}, 24,
       // control characters of the file show as "?", bytes from 128 up as they are
       "Reading config file.\nError reading config file, line 1.\nUnknown/unvalid option : ??\xff\n"
       "Torvex aborted.\n"},
      {"blank line", "q\n   \n", {}, 24,
       "Reading config file.\nError reading config file, line 2.\nUnknown/unvalid option :    \nTorvex aborted.\n"},
      {"bad argument", "q\n", {"a", "w=1", "%NOVAR%"}, 24,
       "Reading config file.\nUnknown/unvalid option : w=1\nTorvex aborted.\n"},
      {"unknown variable in an argument", "", {"%NOVAR%"}, 25,
       "Unknown environment variable : %NOVAR%\nTorvex aborted.\n"},
      {"file error comes before the arguments", "w=1\n", {"%NOVAR%"}, 24,
       "Reading config file.\nError reading config file, line 1.\nUnknown/unvalid option : w=1\nTorvex aborted.\n"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    TempDir dir;
    if (!c.config.empty()) dir.write(kConfigFileName, c.config);
    EXPECT_EQ(run_in(dir, platform, c.args), c.status) << c.what;
    EXPECT_EQ(platform.console, kBanner + c.console) << c.what;
  }
}

TEST(ConfigurationRun, JunkThatIsNoItemDoesNotStopTheRun) {
  // In the long comment, # and 252 x's make 253 characters, so a reader cutting there would take
  // w=1 as a new item. The first case passes its length because a plain literal would end at the
  // NUL.
  struct Case {
    const char* what;
    std::string config;
  } cases[] = {
      {"NUL and high bytes after a comment, text after Ctrl-Z", std::string("; ok\n\0\xff\xfe\n\x1aw=1\n", 13)},
      {"300-character comment whose cut rest would fail", "#" + std::string(252, 'x') + "w=1" + std::string(44, 'z')},
      {"only line ends", "\r\n\n\r\r\n"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    TempDir dir;
    dir.write(kConfigFileName, c.config);
    EXPECT_EQ(run_in(dir, platform, {}), 16) << c.what;
    EXPECT_EQ(platform.console, kBanner + "Reading config file.\n" + kNoSegments) << c.what;
  }
}

TEST(ConfigurationRun, TheCommandLineWinsOverTheFile) {
  FakePlatform platform;
  TempDir dir;
  dir.write(kConfigFileName, "l=FILE.LOG\n");
  EXPECT_EQ(run_in(dir, platform, {"l=ARG.LOG"}), 16);
  EXPECT_TRUE(dir.exists("ARG.LOG"));
  // The log is opened after the arguments are applied, not as soon as the file names it.
  EXPECT_FALSE(dir.exists("FILE.LOG"));
}

}  // namespace
}  // namespace torvex::testing
