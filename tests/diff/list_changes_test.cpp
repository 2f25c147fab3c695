// The comparison with the old list around pass 2: the points pass 2 writes
// met against the old list's, and an old list that fails its check after
// pass 2 met it leaves the reports without changes.
#include "diff/list_changes.h"

#include <gtest/gtest.h>

#include "diff/diff_fixture.h"
#include "report/segment_reports.h"

namespace torvex::testing {
namespace {

// The old list holds points 1, 2 and 3 of boss 2:280/1, while the new points come from
// merge_points. Point 1 returns with the same text, point 2 with another name and point 3 not at
// all, which makes 0 added, 1 removed and 1 changed.
struct ListChanges : DiffFixture {
  void SetUp() override {
    DiffFixture::SetUp();
    ctx.reports.settings.reports_directory = dir.path().string();
    ctx.settings.segment_list = {"SEG.LST"};
    write_lists({";", "Boss,2:280/1", ",1,Same,Town,Joe_Doe,-Unpublished-,9600", ",2,Old,Town,Ann_Roe,-Unpublished-,300",
                 ",3,Gone,Town,Kim_Loe,-Unpublished-,300"},
                {});
  }
  // Pass 2 of one segment writing the boss's points 1 (as before) and 2 (other text).
  void merge_points() {
    // The notes up to end_segment_report count for segment 0, whose changes the tests read back
    // from ctx.reports.segments[0].
    begin_segment_report(ctx, 0, ReportPass::merge);
    note_boss_held(ctx, {2, 280, 1, 0});
    note_point_written(ctx, {2, 280, 1, 1}, ",1,Same,Town,Joe_Doe,-Unpublished-,9600");
    note_point_written(ctx, {2, 280, 1, 2}, ",2,New,Town,Ann_Roe,-Unpublished-,300");
    end_segment_report(ctx);
  }
};

TEST_F(ListChanges, PointsMetByPassTwo) {
  start_list_comparison(ctx, ctx.list);
  merge_points();
  finish_list_comparison(ctx, ctx.list);
  EXPECT_EQ(ctx.reports.compared_with, "P28-LIST.271");
  const SegmentChanges& changes = ctx.reports.segments[0].changes;
  EXPECT_EQ((std::vector<int>{changes.added, changes.removed, changes.changed}), (std::vector<int>{0, 1, 1}));
  // The unchanged point 1 gets no entry, and the other two come in point order, 2 before 3.
  ASSERT_EQ(changes.points.size(), 2u);
  EXPECT_EQ(changes.points[0].address.point, 2);
  EXPECT_EQ(changes.points[0].kind, ChangeKind::changed);
  EXPECT_EQ(changes.points[1].address.point, 3);
  EXPECT_EQ(changes.points[1].kind, ChangeKind::removed);
}

TEST_F(ListChanges, OldListFailingItsCheckAfterPassTwoIsNotCompared) {
  start_list_comparison(ctx, ctx.list);
  merge_points();
  // The flag is raised only after the points were met, so it is left to finish_list_comparison to
  // keep the counts at zero.
  ctx.list.old_list_failed = true;
  finish_list_comparison(ctx, ctx.list);
  EXPECT_TRUE(ctx.reports.compared_with.empty());
  EXPECT_EQ(ctx.reports.segments[0].changes.total(), 0);
  EXPECT_TRUE(ctx.reports.segments[0].changes.points.empty());
}

TEST_F(ListChanges, NoComparisonWithoutReportsOrOldList) {
  struct Case {
    const char* what;
    bool reports;
    std::string old_list;
  } cases[] = {
      {"no reports asked for", false, dir.file("P28-LIST.271")},
      {"no old list", true, ""},
      {"old list not numbered", true, dir.file("P28-LIST.BAK")},
      {"old list missing", true, dir.file("P28-LIST.264")},
  };
  for (const Case& c : cases) {
    // The cases share ctx, so fresh reports keep one case's directory and results out of the next.
    ctx.reports = SegmentReports{};
    if (c.reports) ctx.reports.settings.reports_directory = dir.path().string();
    ctx.list.old_list_name = c.old_list;
    start_list_comparison(ctx, ctx.list);
    EXPECT_FALSE(ctx.reports.comparison.active) << c.what;
    // Pass 2 makes its notes even while no comparison is active, and they must not bring one
    // about.
    merge_points();
    finish_list_comparison(ctx, ctx.list);
    EXPECT_TRUE(ctx.reports.compared_with.empty()) << c.what;
  }
}

}  // namespace
}  // namespace torvex::testing
