#include "files/wildcard_match.h"

#include <gtest/gtest.h>

#include "files/newest_file.h"

namespace torvex::testing {
namespace {

TEST(WildcardMatch, PatternCharactersAndCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"SEG28.???", "SEG28.127", true},
      {"SEG28.???", "seg28.127", true},
      {"SEG28.???", "SEG28.12", false},    // "?" is exactly one character
      {"SEG28.???", "SEG28", false},       // not the dot either
      {"SEG28.???", "SEG28.1270", true},   // the directory search checks the width
      {"PT##.LST", "PT07.LST", true},
      {"PT##.LST", "PTAB.LST", false},
      {"PT@@.LST", "PTab.LST", true},
      {"PT@@.LST", "PT0b.LST", false},
      {"PT@.LST", "PT\xC4.LST", false},    // bytes from 128 up are no letters
      {"*.PTS", "north.pts", true},
      {"*.PTS", "north.lst", false},
      {"*.PTS", "north", true},            // the name ends before a dot
      {"*.PTS", "my.north.PTS", true},     // the extension is after the last dot
      {"S**X.###", "SEG28.127", true},     // after a "*" the directory search has decided
      {"SE*.###", "SEG28.127", true},
      {"SE*.###", "SEG28.12A", false},
      {"SE*", "SEG28.12A", true},
      {"SEG28.LST", "SEG28.LSX", false},
      {"SEG28.LST", "SEG28.LS", false},
  };
  for (const Case& c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(WildcardMatch, DirectorySearchMatchesBaseAndExtensionApart) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"SEG28.???", "SEG28.127", true},
      {"SEG28.???", "SEG28.12", true},     // "?" matches nothing at the end
      {"SEG28.???", "SEG28", true},
      {"SEG28.???", "SEG28.1270", false},
      {"SEG2?.LST", "SEG2.LST", true},
      {"SE?28.LST", "SE28.LST", false},    // only at the end
      {"SEG*.???", "seg29.001", true},
      {"SEG*.???", "SEX29.001", false},
      {"*.*", "anything.at", true},
      {"SEG28", "SEG28", true},
      {"SEG28", "SEG28.127", false},       // no extension in the pattern: none in the name
      {"*.PTS", "my.north.pts", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(directory_pattern_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

TEST(ExcludedExtension, BackupsProgramsSideFilesAndArchives) {
  struct Case {
    const char* ext;
    bool excluded;
  } cases[] = {
      {"", true},      {".", true},     {".BAK", true},  {".bak", true},  {".BAT", true},  {".EXE", true},
      {".COM", true},  {".FON", true},  {".T", true},    {".h", true},    {".999", true},  {".A01", true},
      {".j12", true},  {".L05", true},  {".R00", true},  {".S99", true},  {".z07", true},  {".LST", false},
      {".127", false}, {".998", false}, {".B01", false}, {".A1", false},  {".A011", false}, {".AB1", false},
      {".PTS", false}, {".TX", false},  {".BAD", true},  {".bad", true},  {".BA", false},  {".BADX", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_excluded_extension(c.ext), c.excluded) << c.ext;
}

}  // namespace
}  // namespace torvex::testing
