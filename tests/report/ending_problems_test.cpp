// The exit statuses the manual page and the README list, against the problems
// that can end a run.
#include "report/ending_problems.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace torvex {
namespace {

std::string read_source_file(const std::string& name) {
  std::ifstream in(std::string(TORVEX_SOURCE_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text from the line that is heading up to the next line that begins
// with next_heading (or the end).
std::string section(const std::string& text, const std::string& heading, const std::string& next_heading) {
  size_t start = text.find("\n" + heading + "\n");
  if (start == std::string::npos) return "";
  size_t end = text.find("\n" + next_heading, start + heading.size() + 2);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void add_numbers(std::set<int>& numbers, const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    numbers.insert(std::stoi(text.substr(i, end - i)));
    i = end;
  }
}

// The statuses of the items of the manual page's EXIT STATUS section: the
// numbers on the line after each .TP.
std::set<int> manual_page_statuses(const std::string& page) {
  std::istringstream lines(section(page, ".SH EXIT STATUS", ".SH "));
  std::set<int> statuses;
  bool item_line = false;
  for (std::string line; std::getline(lines, line);) {
    if (item_line) add_numbers(statuses, line);
    item_line = line == ".TP";
  }
  return statuses;
}

// The statuses of the first column of the README's exit status table.
std::set<int> readme_statuses(const std::string& readme) {
  std::istringstream lines(section(readme, "## Exit status", "## "));
  std::set<int> statuses;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| ", 0) != 0) continue;
    add_numbers(statuses, line.substr(0, line.find(" |", 1)));
  }
  return statuses;
}

// A status above 128 is that of a run ended by a signal (128 and the
// signal's number): no problem's code, so it is left out of the comparison.
constexpr int kSignalStatusBase = 128;
constexpr int kHighestSignal = 64;

// What is wrong with a document's list of statuses, against 0 and the codes
// of the problems that can end a run: each must be there, and nothing else.
std::vector<std::string> status_mismatches(const std::set<int>& listed) {
  std::vector<std::string> mismatches;
  if (!listed.count(0)) mismatches.push_back("status 0 is missing");
  for (Problem problem : kProblemsThatEndTheRun) {
    if (!listed.count(problem_code(problem))) {
      mismatches.push_back("status " + std::to_string(problem_code(problem)) + " is missing");
    }
  }
  for (int status : listed) {
    if (status == 0) continue;
    if (status > kSignalStatusBase) {
      if (status > kSignalStatusBase + kHighestSignal) {
        mismatches.push_back("status " + std::to_string(status) + " is no signal's");
      }
      continue;
    }
    std::optional<Problem> problem = problem_of_code(status);
    if (!problem || !problem_can_end_run(*problem)) {
      mismatches.push_back("status " + std::to_string(status) + " belongs to no problem that ends a run");
    }
  }
  return mismatches;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ExitStatusDocuments, ManualPageAndReadmeListTheStatusesARunCanEndWith) {
  std::string page = read_source_file("doc/torvex.1");
  std::string readme = read_source_file("README.md");
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(readme.empty());
  std::vector<std::string> in_page = status_mismatches(manual_page_statuses(page));
  EXPECT_TRUE(in_page.empty()) << "doc/torvex.1, EXIT STATUS:\n" << joined(in_page);
  std::vector<std::string> in_readme = status_mismatches(readme_statuses(readme));
  EXPECT_TRUE(in_readme.empty()) << "README.md, Exit status:\n" << joined(in_readme);
}

// The comparison finds a missing status, a warning's code and a number no
// problem has; a run ended by a signal is no problem code, and passes.
TEST(ExitStatusDocuments, ComparisonFindsMissingAndForeignStatuses) {
  std::set<int> listed = manual_page_statuses(read_source_file("doc/torvex.1"));
  ASSERT_TRUE(listed.count(61) && listed.count(4)) << "the manual page's statuses are not read";
  struct Case {
    const char* name;
    int removed;  // -1: none
    int added;    // -1: none
    size_t mismatches;
  } cases[] = {
      {"status 61 missing", 61, -1, 1},
      {"the code of a warning (41)", -1, 41, 1},
      {"a number no problem has (77)", -1, 77, 1},
      {"past the signals (200)", -1, 200, 1},
      {"a run ended by SIGTERM (143)", -1, kSignalStatusBase + 15, 0},
  };
  for (const Case& c : cases) {
    std::set<int> changed = listed;
    if (c.removed >= 0) changed.erase(c.removed);
    if (c.added >= 0) changed.insert(c.added);
    std::vector<std::string> mismatches = status_mismatches(changed);
    EXPECT_EQ(mismatches.size(), c.mismatches) << c.name << "\n" << joined(mismatches);
  }
}

}  // namespace
}  // namespace torvex
