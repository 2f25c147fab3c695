/*
 * Runs expand_segment_wildcards on real files in a temporary directory and checks the segment_list
 * it leaves in the context's settings. Entries given beforehand stay in front in their own order,
 * even when unsorted, and the matches follow as a sorted block. The bare patterns are looked up in
 * the working directory, so those tests enter the temporary directory before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "files/input_files.h"
#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

using Names = std::vector<std::string>;

TEST(ExpandSegmentWildcards, AppendsSortedMatches) {
  struct Case {
    Names files;
    Names given;
    const char* pattern;
    Names expected;
  } cases[] = {
      // Without an extension each base name comes once.
      {{"SEG28.120", "SEG28.127", "SEG29.127", "SEG30.BAK", "OTHER.127"}, {}, "SEG*", {"SEG28", "SEG29", "SEG30"}},
      {{"seg28.120", "SEG28.127"}, {}, "SEG*", {}},  // checked apart: one of the two spellings
      // The repeat test only looks at the entries of this pattern.
      {{"SEG28.120", "SEG29.127"}, {"ZZZ", "SEG28"}, "SEG*", {"ZZZ", "SEG28", "SEG28", "SEG29"}},
      // With an extension every matching file comes, sorted ignoring case.
      {{"b.PTS", "A.pts", "c.txt", "C.PTS"}, {"Z.PTS"}, "*.PTS", {"Z.PTS", "A.pts", "b.PTS", "C.PTS"}},
      {{"PT07.LST", "PTAB.LST", "PT12.LST"}, {}, "PT##.LST", {"PT07.LST", "PT12.LST"}},
      {{"PT07.LST"}, {}, "PT##.LST", {"PT07.LST"}},
      {{"SEG28.127"}, {"SEG"}, "NONE*", {"SEG"}},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    TempDir dir;
    RunContext ctx(platform);
    for (const std::string& file : c.files) dir.write(file, "x\n");
    ctx.settings.segment_list = c.given;
    ScopedWorkingDirectory inside(dir.path());
    expand_segment_wildcards(ctx, c.pattern);
    // An empty expected list marks the row where seg28.120 and SEG28.127 share one base name.
    // Either spelling may be kept, so only the count and the upper-cased entry are compared.
    if (c.expected.empty()) {
      ASSERT_EQ(ctx.settings.segment_list.size(), 1u) << c.pattern;
      std::string entry = ctx.settings.segment_list[0];
      std::transform(entry.begin(), entry.end(), entry.begin(), ::toupper);
      EXPECT_EQ(entry, "SEG28");
    } else {
      EXPECT_EQ(ctx.settings.segment_list, c.expected) << c.pattern;
    }
  }
}

TEST(ExpandSegmentWildcards, KeepsTheDirectoryOfThePattern) {
  FakePlatform platform;
  TempDir dir;
  RunContext ctx(platform);
  dir.write("in/SEG29.127", "x\n");
  dir.write("in/SEG28.127", "x\n");
  // The pattern carries its own path, so the working directory stays unchanged, and each base name
  // must come back with that path in front.
  expand_segment_wildcards(ctx, dir.file("in/SEG2?"));
  EXPECT_EQ(ctx.settings.segment_list, (Names{dir.file("in/SEG28"), dir.file("in/SEG29")}));
}

TEST(ExpandSegmentWildcards, StopsAtTwoHundredEntries) {
  FakePlatform platform;
  TempDir dir;
  RunContext ctx(platform);
  for (int i = 0; i < 250; ++i) dir.write("SEG" + std::to_string(1000 + i) + ".127", "x\n");
  ctx.settings.segment_list = {"ZZ1", "AA2", "MM3"};
  ScopedWorkingDirectory inside(dir.path());
  expand_segment_wildcards(ctx, "SEG*");
  Names& list = ctx.settings.segment_list;
  // The three given entries count towards the limit, so the 250 matches only get kMaxSegments - 3
  // places.
  ASSERT_EQ(list.size(), kMaxSegments);
  EXPECT_EQ(Names(list.begin(), list.begin() + 3), (Names{"ZZ1", "AA2", "MM3"}));
  // Which matches survive the cut is left open: they need only be sorted, distinct and from this
  // pattern.
  EXPECT_TRUE(std::is_sorted(list.begin() + 3, list.end()));
  EXPECT_EQ(std::adjacent_find(list.begin() + 3, list.end()), list.end());
  for (auto it = list.begin() + 3; it != list.end(); ++it) EXPECT_EQ(it->rfind("SEG1", 0), 0u) << *it;
}

}  // namespace
}  // namespace torvex::testing
