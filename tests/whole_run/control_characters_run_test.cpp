// Whole runs over a segment full of control characters: the list gets "?" in
// their places, and neither the console, the log, the text report nor the
// netmail message holds one (but their own line ends and kludge lines).
#include <gtest/gtest.h>

#include <filesystem>

#include "base/control_characters.h"
#include "support/list_check.h"
#include "support/stored_message.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// Every control character a line of a segment can hold after reading: not
// the tab (two blanks), line feed, carriage return, Ctrl-Z (the end of the
// file) or NUL (the end of the line).
std::string controls_left_by_the_reader() {
  std::string controls;
  for (int code = 1; code < 32; ++code) {
    if (code != '\t' && code != '\n' && code != '\r' && code != 0x1A) controls += static_cast<char>(code);
  }
  return controls + '\x7f';
}

std::string segment() {
  std::string text =
      ";E Comment\x1b[31m red\n"
      ";S dropped\x07\n"
      "Boss,2:280/1\n"
      ",1,Bad\x1b]0;pwned\x07Sys,Lisse,Jan_Smit,-Unpublished-,300\n"
      "Garbage\x1b[2J,2,x,y,z\n"
      ",3,Ok,Town,Piet_Jansen,-Unpublished-,300\n";
  int point = 10;
  for (char c : controls_left_by_the_reader()) {
    text += "," + std::to_string(point++) + ",A" + std::string(1, c) + "B,Town,Piet_Jansen,-Unpublished-,300\n";
  }
  return text;
}

// Text holds no control character but those given.
::testing::AssertionResult holds_only(const std::string& text, std::string_view allowed) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (is_control_character(text[i]) && allowed.find(text[i]) == std::string_view::npos) {
      return ::testing::AssertionFailure() << "byte " << static_cast<int>(text[i]) << " at " << i << " of\n" << text;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(ControlCharactersRun, ReplacedInTheListShownAsQuestionMarksEverywhere) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    bool replaced_lines_written;
  } cases[] = {
      {"the initial suspect character mode", {}, true},
      {"a mode of 0", {"e=0"}, true},
      {"a negative mode skips the lines", {"-e=1"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("SEG.LST", segment());
    std::filesystem::create_directory(dir.path() / "rep");
    std::filesystem::create_directory(dir.path() / "net");
    FakePlatform platform;
    platform.env["TORVEX_REPORTS"] = "rep";
    platform.env["TORVEX_NETMAIL"] = "net,2:280/100";
    std::vector<std::string> args = {"i=SEG.LST", "-n", "-h", "-t", "-d", "l"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(run_in(dir, platform, args), 0) << platform.console;

    const std::string list = dir.read("P28-LIST.278");
    EXPECT_TRUE(is_valid_list(list));
    EXPECT_TRUE(holds_only(list.substr(0, list.size() - 1), "\r\n"));
    std::string lines = ",3,Ok,Town,Piet_Jansen,-Unpublished-,300\r\n";
    if (c.replaced_lines_written) {
      lines = ";E Comment?[31m red\r\n;\r\nBoss,2:280/1\r\n,1,Bad?]0;pwned?Sys,Lisse,Jan_Smit,-Unpublished-,300\r\n" +
              lines;
      for (int point = 10; point < 10 + static_cast<int>(controls_left_by_the_reader().size()); ++point) {
        lines += "," + std::to_string(point) + ",A?B,Town,Piet_Jansen,-Unpublished-,300\r\n";
      }
    } else {
      lines = ";\r\nBoss,2:280/1\r\n" + lines;
    }
    EXPECT_NE(list.find(lines), std::string::npos) << list;

    EXPECT_TRUE(holds_only(platform.console, "\n"));
    EXPECT_NE(platform.console.find("Line number 5 : Line rejected, keyword unvalid: Garbage?[2J\n"
                                    "Garbage?[2J,2,x,y,z\n^\n"),
              std::string::npos)
        << platform.console;
    // A skipped line is reported at its first control character only.
    EXPECT_NE(platform.console.find("Line number 4 : Warning: Suspect character '^[' replaced by '?'.\n"
                                    ",1,Bad?]0;pwned?Sys,Lisse,Jan_Smit,-Unpublished-,300\n"
                                    "      ^\n"),
              std::string::npos)
        << platform.console;
    EXPECT_EQ(platform.console.find("Line number 4 : Warning: Suspect character '^G' replaced by '?'.\n"
                                    ",1,Bad?]0;pwned?Sys,Lisse,Jan_Smit,-Unpublished-,300\n"
                                    "               ^\n") != std::string::npos,
              c.replaced_lines_written)
        << platform.console;
    EXPECT_TRUE(holds_only(dir.read("TORVEX.LOG"), "\r\n"));
    EXPECT_NE(strip_log_stamps(dir.read("TORVEX.LOG")).find("? Line number 1 : Warning: Suspect character '^[' "
                                                            "replaced by '?'.\r\n? ;E Comment?[31m red\r\n"),
              std::string::npos);

    const std::string report = dir.read("rep/SEG.RPT");
    EXPECT_TRUE(holds_only(report, "\r\n"));
    EXPECT_NE(report.find("Line number 5 : Line rejected, keyword unvalid: Garbage?[2J\r\nGarbage?[2J,2,x,y,z\r\n"),
              std::string::npos)
        << report;
    std::optional<StoredMessage> message = read_stored_message(dir.read("net/2.msg"));
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->kludges.size(), 2u);  // INTL and MSGID only
    EXPECT_TRUE(message->closed_by_nul);
    for (const std::string& line : message->lines) EXPECT_TRUE(holds_only(line, ""));
  }
}

}  // namespace
}  // namespace torvex::testing
