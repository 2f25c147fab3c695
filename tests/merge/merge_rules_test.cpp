/*
 * Checks the field and name rules of the merge on plain strings, without a run context or files.
 * Each test is a table of inputs with expected results, and a failing row names itself by its line
 * or name. The first two tests cut the sysop field out of a point line, the third puts text back
 * into a line, and the rest judge names and exclude entries.
 */
#include "merge/merge_rules.h"

#include <gtest/gtest.h>

#include "base/settings.h"

namespace torvex::testing {
namespace {

TEST(MergeRules, TakeSysopField) {
  struct Case {
    const char* line;
    const char* name;
    // The index just after the fourth comma, or the line's length when there are fewer commas:
    // ",1,Sys,Town" has three and gives 11.
    size_t start;
  } cases[] = {
      {",1,Sys,Town,Joe Doe,-Unpublished-,9600", "Joe_Doe", 12},
      {",1,Sys,Town,Joe_Doe", "Joe_Doe", 12},
      {",1,Sys,Town,", "", 12},
      {",1,Sys,Town", "", 11},
      {"", "", 0},
      {",1,,, Ann  Roe ,x", "_Ann__Roe_", 5},
      {",1,S,T,AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDD,x", "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDD", 7},
      // Fourth commas at the end of a word, at the start of one and past several.
      {",1,S,T,Ann", "Ann", 7},
      {",1,Sy,T,Ann", "Ann", 8},
      {",12,System_Name,Town_Name,Ann Roe,-Unpublished-", "Ann_Roe", 26},
      {",12,System_Name,Town_Name", "", 25},
      {",12,System_Name,Town_Name,", "", 26},
  };
  for (const Case& c : cases) {
    // A name left over from before shows that a missing field empties the name and does not leave
    // it alone.
    std::string name = "old";
    EXPECT_EQ(take_sysop_field(name, c.line, kSysopFieldWidth), c.start) << c.line;
    EXPECT_EQ(name, c.name) << c.line;
  }
}

// The fourth comma and the sysop field's end and blanks are found sixteen
// bytes a step: the field is found wherever it falls against the steps.
TEST(MergeRules, TakeSysopFieldAtEveryPosition) {
  // The fourth comma stands at length + 5, so it moves from index 6 to 45 and meets each of the
  // sixteen places within a step.
  for (size_t length = 1; length <= 40; ++length) {
    const std::string before = ",1," + std::string(length, 'S') + ",T,";
    struct Case {
      std::string line;
      std::string name;
      size_t start;
    } cases[] = {
        {before + "Ann Roe,-Unpublished-,300", "Ann_Roe", before.size()},
        {before + "Ann Roe", "Ann_Roe", before.size()},
        {before + " A", "_A", before.size()},
        {before, "", before.size()},
        {before.substr(0, before.size() - 1), "", before.size() - 1},
        {before + std::string(40, 'N') + ",x", std::string(35, 'N'), before.size()},
    };
    for (const Case& c : cases) {
      std::string name = "old";
      EXPECT_EQ(take_sysop_field(name, c.line, kSysopFieldWidth), c.start) << c.line;
      EXPECT_EQ(name, c.name) << c.line;
    }
  }
}

TEST(MergeRules, ReplaceFieldText) {
  struct Case {
    const char* text;
    const char* line;
    // A line holds at most capacity - 1 characters: "ABCDE" for one character at 2 would give 14,
    // and capacity 11 cuts that to 10. A start past the end, such as 5 in "01", appends.
    size_t start, old_length, capacity;
    const char* result;
  } cases[] = {
      {"Joe_Doe", ",1,S,T,Joe,x", 7, 3, 256, ",1,S,T,Joe_Doe,x"},
      {"J", ",1,S,T,Joe,x", 7, 3, 256, ",1,S,T,J,x"},
      {"Joe_Doe", ",1,S,T,Joe", 7, 3, 256, ",1,S,T,Joe_Doe"},
      {"ABCDE", "0123456789", 2, 1, 11, "01ABCDE345"},
      {"X", "01", 5, 0, 256, "01X"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    replace_field_text(c.text, line, c.start, c.old_length, c.capacity);
    EXPECT_EQ(line, c.result) << c.line;
  }
}

TEST(MergeRules, OneWordNames) {
  struct Case {
    const char* name;
    bool one_word;
  } cases[] = {
      {"Joe", true},        {"Joe_Doe", false}, {"Joe Doe", false}, {"__Joe", true}, {"Joe_", true},
      {"_Joe__", false},    {"J", true},        {"J_D", false},     {"", true},      {"A_", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_one_word_name(c.name), c.one_word) << c.name;
  // Blanks and underscores both count as fill, in any mixture.
  EXPECT_EQ(leading_name_fill("_ _Joe"), 3u);
}

TEST(MergeRules, ExcludeAndSingleWordLists) {
  Settings settings;
  // Point 0 stands for the boss himself: the entry 2:280/7.0 does not match his point 1.
  settings.point_exclude_list = {{2, 280, 1, 5}, {2, 280, 7, 0}};
  settings.name_exclude_list = {"Sysop_Unknown"};
  settings.single_word_list = {"Cheetah"};
  EXPECT_TRUE(is_excluded_point(settings, 2, 280, 1, 5));
  EXPECT_FALSE(is_excluded_point(settings, 2, 280, 1, 0));
  EXPECT_FALSE(is_excluded_point(settings, 1, 280, 1, 5));
  EXPECT_TRUE(is_excluded_point(settings, 2, 280, 7, 0));
  EXPECT_FALSE(is_excluded_point(settings, 2, 280, 7, 1));
  EXPECT_TRUE(is_excluded_name(settings, "SYSOP_UNKNOWN"));
  EXPECT_FALSE(is_excluded_name(settings, "Sysop_Unknown_"));
  EXPECT_TRUE(is_single_word_name(settings, "cheetah"));
  EXPECT_FALSE(is_single_word_name(settings, "Sysop_Unknown"));
}

}  // namespace
}  // namespace torvex::testing
