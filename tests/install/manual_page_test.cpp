// The manual page: rendered by groff without a warning, and complete where a
// keeper looks things up when a run has failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

const std::string kManualPage = std::string(TORVEX_SOURCE_DIR) + "/doc/torvex.1";

std::string read_manual_page() {
  std::ifstream in(kManualPage, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of a section: from its .SH line to the next one.
std::string section(const std::string& page, const std::string& name) {
  size_t start = page.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return "";
  size_t end = page.find("\n.SH ", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(ManualPage, RendersWithoutWarnings) {
  if (shell_status("command -v groff >/dev/null") != 0) GTEST_SKIP() << "groff is not installed";
  TempDir dir;
  for (const char* device : {"utf8", "ascii"}) {
    std::string command = "groff -man -ww -z -T" + std::string(device) + " '" + kManualPage + "' >'" +
                          dir.file("warnings") + "' 2>&1";
    EXPECT_EQ(shell_status(command), 0) << dir.read("warnings");
    EXPECT_EQ(dir.read("warnings"), "") << device;
  }
}

TEST(ManualPage, HasTheSectionsOfAManualPage) {
  std::string page = read_manual_page();
  ASSERT_FALSE(page.empty()) << kManualPage;
  for (const char* name : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES",
                           "EXAMPLES", "SEE ALSO"}) {
    EXPECT_FALSE(section(page, name).empty()) << name;
  }
}

// Every status a run can end with, each as an item of its own.
TEST(ManualPage, ListsEveryExitStatusAndEnvironmentVariable) {
  std::string page = read_manual_page();
  std::string statuses = section(page, "EXIT STATUS");
  for (int code : {0, 4, 10, 11, 13, 14, 15, 16, 18, 19, 22, 24, 25, 60, 61, 66, 95, 96, 97, 98, 99}) {
    EXPECT_NE(statuses.find("\n.TP\n.B " + std::to_string(code) + "\n"), std::string::npos) << code;
  }
  std::string environment = section(page, "ENVIRONMENT");
  for (const char* name : {"TORVEX_VERIFY", "TORVEX_REPORTS", "TORVEX_NETMAIL", "TORVEX_SEGMENT_AGE", "PATH", "TERM"}) {
    EXPECT_NE(environment.find("\n.TP\n.B " + std::string(name) + "\n"), std::string::npos) << name;
  }
  // The locale variables share one item.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    EXPECT_NE(environment.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace torvex::testing
