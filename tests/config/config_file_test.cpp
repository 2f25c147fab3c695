/*
 * Checks how a config file in the working directory becomes settings, and that the usage text is
 * printed to the letter. Apart from the missing-file case, the config tests put an entry into a
 * temporary directory, switch into it and call load_config_file. They then compare its result with
 * the console, the settings and the line buffer it was given. The command line is applied after
 * the file, so it can override what the file set.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>

#include "config/options.h"
#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

struct ConfigFixture : ::testing::Test {
  FakePlatform platform;
  TempDir dir;
  RunContext ctx{platform};
  std::string line;

  // The loader takes no path and looks in the working directory, so the switch into dir must
  // happen before the call.
  std::optional<OptionFailure> load() {
    ScopedWorkingDirectory inside(dir.path());
    return load_config_file(ctx, line, kConfigLineSize);
  }
};

TEST_F(ConfigFixture, MissingFileIsSilent) {
  EXPECT_EQ(load(), std::nullopt);
  EXPECT_EQ(platform.console, "");
  EXPECT_TRUE(ctx.settings == Settings());
}

TEST_F(ConfigFixture, DirectoryOfThatNameIsSilent) {
  std::filesystem::create_directory(dir.path() / kConfigFileName);
  EXPECT_EQ(load(), std::nullopt);
  EXPECT_EQ(platform.console, "");
}

TEST_F(ConfigFixture, FoundIgnoringLetterCase) {
  dir.write("torvex.cfg", "q\r\n");
  EXPECT_EQ(load(), std::nullopt);
  EXPECT_EQ(platform.console, "Reading config file.\n");
  EXPECT_TRUE(ctx.settings.query_mode);
}

TEST_F(ConfigFixture, LinesApplyInOrderAndTheCommandLineWins) {
  dir.write(kConfigFileName, "q\r\ni=A.LST\r\n\r\n;comment\r\nk=3\n");
  EXPECT_EQ(load(), std::nullopt);
  EXPECT_TRUE(ctx.settings.query_mode);
  // The first argument is the program name and is skipped. -q undoes the q of the file, while i=
  // appends, so both segment names remain.
  EXPECT_EQ(apply_command_line(ctx, {"torvex", "-q", "i=B.LST"}), std::nullopt);
  EXPECT_FALSE(ctx.settings.query_mode);
  EXPECT_EQ(ctx.settings.kill_mask, 3);
  EXPECT_EQ(ctx.settings.segment_list, (std::vector<std::string>{"A.LST", "B.LST"}));
}

TEST_F(ConfigFixture, FailingLineGivesItsNumberAndStaysInTheBuffer) {
  struct Case {
    std::string content;
    std::optional<OptionFailure> result;
    std::string failing_line;
    bool later_line_applied;
  } cases[] = {
      {"a\r\n;c\r\nw=1\r\nq\r\n", OptionFailure{OptionResult::invalid, 3}, "w=1", false},
      {"a\n\n\n\n;\n#\nn=%NOVAR%\nq\n", OptionFailure{OptionResult::expansion_failed, 7}, "n=%NOVAR%", false},
      {";%NOVAR%\nq\n", OptionFailure{OptionResult::expansion_failed, 1}, ";%NOVAR%", false},
      {"   \nq\n", OptionFailure{OptionResult::invalid, 1}, "   ", false},
      {"\tq\n", OptionFailure{OptionResult::invalid, 1}, "  q", false},
      {"x=2:512\n", OptionFailure{OptionResult::invalid, 1}, "x=2:512", false},
      {"a\nq", std::nullopt, "", true},
  };
  for (const Case& c : cases) {
    FakePlatform fresh;
    RunContext run(fresh);
    dir.write(kConfigFileName, c.content);
    ScopedWorkingDirectory inside(dir.path());
    EXPECT_EQ(load_config_file(run, line, kConfigLineSize), c.result) << c.content;
    // The buffer is shared by the cases, so the empty text expected by the last one shows that a
    // successful load clears it.
    EXPECT_EQ(line, c.failing_line) << c.content;
    EXPECT_EQ(run.settings.query_mode, c.later_line_applied) << c.content;
  }
}

TEST_F(ConfigFixture, LongLineIsCutAndItsRestIsNoLine) {
  // The text after character 253 would fail as an item of its own.
  std::string long_line = "y=" + std::string(251, 'a') + "w=1" + std::string(44, 'b');
  // The parts add up to 2 + 251 + 3 + 44, so w=1 starts right after the cut at 253.
  ASSERT_EQ(long_line.size(), 300u);
  dir.write(kConfigFileName, long_line + "\r\n;\r\nw=1\r\n");
  EXPECT_EQ(load(), (OptionFailure{OptionResult::invalid, 3}));
  EXPECT_EQ(ctx.settings.list_name, std::string(36, 'a'));
}

TEST(ShowUsage, PrintsTheUsageText) {
  FakePlatform platform;
  RunContext ctx(platform);
  show_usage(ctx);
  EXPECT_EQ(platform.console,
            "\n"
            "\nTORVEX [-a] [-b] [b=brt[,brt]..] [c=0..2] [c=pcmergepth|<cflaglst>]"
            "\n       [[-|+]d[=dif]] [[-]e={0|1|2}|<emailflaglst>|<emailcarrierlst>]"
            "\n       [[+|-]f[=[-]<flaglst>|@cntrlfile]] [g=<userflaglst>] [[-]h[=headerfile]]"
            "\n       [i=includefile] [j=<ipflaglst>] [-j=<ipcarrierlst>] [k=killmask]"
            "\n       [[-]l[=logfile] [m-magic filespec compressiontype] [[-]n[=nodelst]]"
            "\n       [+][p[=pointlst]] [[-]q[=mono]] [r={-n|0|1|2|3}|<rflaglst>] [s=0..2]"
            "\n       [s=ipv6sep] [[-]t[=trailerfile]] [u={phonnr|BOSS|ALL}]"
            "\n       [[+]x=excludename|excludenumber|SINGLEwordnames]"
            "\n       [y=listname] [z=defaultzone] [*]\n");
}

}  // namespace
}  // namespace torvex::testing
