// The flag control file read through the option f=@<file>, alone and in whole runs.
#include <gtest/gtest.h>

#include "config/config_file.h"
#include "config/options.h"
#include "run/run_context.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// Checks what a flag control file does to the settings, first by applying options one at a time to
// a single context, then through whole runs that name the file in the configuration or on the
// command line. The whole runs cover a file that cannot be found and one that is read before the
// run goes on.
const std::string kBanner = "\nTORVEX 1.07 beta 2007.08.02, Torvex utility\n";

// The steps build on each other, so their order matters. FLAGS appends to the list (CM becomes
// CM,XA, and a second reading gives CM,XA,XA), USER replaces the user list (ABC becomes ENC), and
// CONVERT adds one rule per reading.
TEST(FlagControlOption, FileAddsToWhatEarlierItemsGave) {
  TempDir dir;
  FakePlatform platform;
  RunContext ctx{platform};
  dir.write("FLAGS.CTL", "FLAGS XA\r\nUSER ENC\r\nCONVERT V32T V32B\r\n");
  const std::string control = dir.file("FLAGS.CTL");
  struct Step {
    std::string item;
    std::string flags;
    std::string user;
    size_t convert_rules;
  } steps[] = {
      {"f=CM,U,ABC", "CM", "ABC", 0},
      {"c=A,B", "CM", "ABC", 1},
      {"f=@" + control, "CM,XA", "ENC", 2},
      {"g=NC", "CM,XA", "NC", 2},
      {"+f=@" + control, "CM,XA,XA", "ENC", 3},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(apply_option(ctx, step.item), OptionResult::applied) << step.item;
    EXPECT_EQ(ctx.settings.flags_list, step.flags) << step.item;
    EXPECT_EQ(ctx.settings.user_list, step.user) << step.item;
    EXPECT_EQ(ctx.settings.convert_rules.size(), step.convert_rules) << step.item;
  }
  EXPECT_EQ(ctx.settings.phone_file_mode, 1);
  // The file separates the two flags with a space; the stored rule joins them with a comma.
  EXPECT_EQ(ctx.settings.convert_rules.back(), "V32T,V32B");
}

TEST(FlagControlOption, WholeRuns) {
  struct Case {
    const char* what;
    std::string config;
    std::vector<std::string> args;
    // The file is written as FLAGS.CTL but asked for as flags.ctl, so the lookup must ignore case
    // while the message keeps the name as given.
    bool control_file;
    int status;
    std::string console;  // after the banner
  } cases[] = {
      {"missing file named in the configuration", "f=@NOFLAGS.CTL\n", {}, false, 22,
       "Reading config file.\nError opening file: NOFLAGS.CTL\nTorvex aborted.\n"},
      {"missing file named on the command line", "", {"f=@NOFLAGS.CTL"}, false, 22,
       "Error opening file: NOFLAGS.CTL\nTorvex aborted.\n"},
      {"file read, the run goes on", "f=@flags.ctl\n", {}, true, 16,
       "Reading config file.\nReading flag control file flags.ctl\n\nPlenty of memory for about 10000 bosses.\n"
       "No input segment list provided.\nPress any key to abort.\nTorvex aborted.\n"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    TempDir dir;
    if (!c.config.empty()) dir.write(kConfigFileName, c.config);
    if (c.control_file) dir.write("FLAGS.CTL", "FLAGS CM\r\n");
    EXPECT_EQ(run_in(dir, platform, c.args), c.status) << c.what;
    EXPECT_EQ(platform.console, kBanner + c.console) << c.what;
  }
}

}  // namespace
}  // namespace torvex::testing
