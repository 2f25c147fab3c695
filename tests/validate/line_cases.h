// A table of point lines for validate_point_line: lines in, lines out and the
// console text of the reports they raise.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "validate/point_line.h"

namespace torvex::testing {

struct LineStep {
  std::string in;
  std::string out;  // ignored when the line is dropped
  bool dropped = false;
};

struct LineCase {
  const char* what;
  void (*setup)(Settings&);
  std::vector<LineStep> lines;  // validated in order, numbered from 1, all for boss 2:280/1
  std::string console;
};

inline void no_setup(Settings&) {}

struct ValidateFixture : ::testing::Test {
  FakePlatform platform;
  TempDir dir;

  // Runs every case in a fresh context so that no boss phone key or
  // setting leaks from one case into the next.
  void run_cases(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
      SCOPED_TRACE(c.what);
      platform.console.clear();
      RunContext ctx{platform};
      ctx.settings.phone_file_mode = -1;  // the phone list file has its own tests
      ctx.list.phone_file_name = dir.file("POINTS.FON");
      c.setup(ctx.settings);
      long number = 0;
      for (const LineStep& step : c.lines) {
        std::string line = step.in;
        Verdict verdict = validate_point_line(ctx, ctx.validate, line, ++number, 2, 280, 1);
        EXPECT_EQ(verdict == Verdict::drop, step.dropped) << step.in;
        if (!step.dropped) {
          EXPECT_EQ(line, step.out) << step.in;
        }
      }
      EXPECT_EQ(platform.console, c.console);
    }
  }
};

}  // namespace torvex::testing

namespace torvex::testing {

// The console text of one report on a line: message, echo and caret.
inline std::string report(long line_number, const std::string& message, const std::string& echo, int column) {
  return "Line number " + std::to_string(line_number) + " : " + message + "\n" + echo + "\n" +
         std::string(static_cast<size_t>(column - 1), ' ') + "^\n";
}

}  // namespace torvex::testing
