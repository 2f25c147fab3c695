/*
 * Checks the table of bosses, in which records stay where they were appended and a separate array
 * of indexes is sorted instead. The fixture allocates the smallest table inside a RunContext,
 * add() appends addresses to it, and sorted_addresses() reads them back through the order. Lookups
 * are tried directly with find_boss_status and through boss_status, which remembers the last
 * answer. The final tests cover a full table, one never allocated, and release.
 */
#include "scan/boss_table.h"

#include <gtest/gtest.h>

#include "base/fatal.h"
#include "run/run_context.h"
#include "support/fake_platform.h"

namespace torvex::testing {
namespace {

struct BossTableFixture : ::testing::Test {
  FakePlatform platform;
  // The context is built from platform, and table refers into the context, so the three members
  // must stay in this order.
  RunContext ctx{platform};
  BossTable& table = ctx.bosses;

  // A failed ASSERT in SetUp keeps the test body from running. Without this allocation the first
  // add_boss would end the run, as TableWithoutRecordsIsFullAtOnce shows.
  void SetUp() override { ASSERT_TRUE(allocate_boss_table(table, kMinBossCapacity)); }

  void add(std::initializer_list<std::array<uint16_t, 3>> bosses) {
    for (const auto& b : bosses) add_boss(ctx, ctx.bosses, b[0], b[1], b[2]);
  }
  std::vector<std::string> sorted_addresses() const {
    std::vector<std::string> result;
    for (int i = 0; i < table.count; ++i) {
      // at(i) goes through the order, so i is a sorted position; records[i] would give the order
      // of appending.
      const BossRecord& r = table.at(i);
      result.push_back(std::to_string(r.zone) + ":" + std::to_string(r.net) + "/" + std::to_string(r.node));
    }
    return result;
  }
};

TEST_F(BossTableFixture, StartsEmptyWithIdentityOrder) {
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.records.size(), kMinBossCapacity);
  for (size_t i = 0; i < kBossOrderSize; ++i) ASSERT_EQ(table.order[i], i);
  EXPECT_EQ(boss_status(table, 2, 280, 1), 0);
  // Sorting zero entries must do no harm, as a run may have no bosses.
  sort_boss_order(table, 0, table.count);
  EXPECT_EQ(table.order[0], 0);
}

// Adding the same address twice gives two records; duplicates are not merged.
TEST_F(BossTableFixture, AddAppendsRecordsWithPointAndStatusZero) {
  add({{2, 280, 5}, {2, 280, 5}});
  ASSERT_EQ(table.count, 2);
  for (int i = 0; i < 2; ++i) {
    const BossRecord& r = table.records[static_cast<size_t>(i)];
    EXPECT_EQ(r.zone, 2);
    EXPECT_EQ(r.net, 280);
    EXPECT_EQ(r.node, 5);
    EXPECT_EQ(r.point, 0);
    EXPECT_EQ(r.status, 0);
  }
}

// The pairs are chosen to catch shortcuts. Compared as text, node 99 would come after 100. A
// 16-bit signed difference of 65000 and 300 would be 64700 - 65536 = -836 and turn the answer
// round.
TEST_F(BossTableFixture, ComparesFieldByFieldAsNumbers) {
  struct Case {
    BossRecord a, b;
    int expected;
  } cases[] = {
      {{1, 1, 1}, {2, 1, 1}, -1},       {{2, 280, 99}, {2, 280, 100}, -1}, {{2, 65000, 1}, {2, 300, 1}, 1},
      {{2, 280, 10}, {2, 281, 1}, -1},  {{3, 1, 1}, {2, 281, 1}, 1},       {{2, 280, 5}, {2, 280, 5}, 0},
      {{2, 280, 5, 1}, {2, 280, 5, 0}, 1},  // the point is part of the key
      {{65535, 0, 0}, {1, 65535, 65535}, 1},
  };
  for (const Case& c : cases) {
    // The records are written straight into the table without raising count, which works because
    // the order still maps 0 to 0 and 1 to 1.
    table.records[0] = c.a;
    table.records[1] = c.b;
    EXPECT_EQ(compare_bosses(table, 0, 1), c.expected) << c.a.zone << ":" << c.a.net << "/" << c.a.node;
    EXPECT_EQ(compare_bosses(table, 1, 0), -c.expected);
  }
}

TEST_F(BossTableFixture, SortMovesOnlyTheOrder) {
  add({{3, 1, 1}, {2, 281, 1}, {2, 280, 10}, {2, 280, 5}, {1, 1, 1}, {2, 280, 5}});
  sort_boss_order(table, 0, table.count);
  EXPECT_EQ(sorted_addresses(),
            (std::vector<std::string>{"1:1/1", "2:280/5", "2:280/5", "2:280/10", "2:281/1", "3:1/1"}));
  EXPECT_EQ(table.records[0].zone, 3);  // records stay where they were appended
  EXPECT_EQ(table.order[6], 6);         // positions past the count keep their own number
}

TEST_F(BossTableFixture, SortOfAPartLeavesTheRestAlone) {
  add({{9, 9, 9}, {5, 5, 5}, {4, 4, 4}, {1, 1, 1}});
  // The arguments are a first position and a number of entries, so positions 2 and 3 are sorted.
  // The first two entries stay in falling order.
  sort_boss_order(table, 2, 2);
  EXPECT_EQ(sorted_addresses(), (std::vector<std::string>{"9:9/9", "5:5/5", "1:1/1", "4:4/4"}));
}

TEST_F(BossTableFixture, StatusLookupFindsEqualAddressesOnly) {
  add({{2, 280, 10}, {2, 280, 5}, {1, 100, 5}, {2, 280, 5}, {2, 281, 5}});
  for (int pass = 0; pass < 2; ++pass) {
    // Once before sorting (walk) and once after (halving): same answers.
    for (BossRecord& r : table.records) {
      // Both records of 2:280/5 get the same status, so the answer does not depend on which of
      // them the search meets.
      if (r.zone == 2 && r.net == 280 && r.node == 5) r.status = kInNodelist | kHold;
      if (r.zone == 2 && r.net == 281) r.status = kNotInNodelist;
    }
    struct Case {
      uint16_t zone, net, node;
      uint8_t status;
    } cases[] = {
        {2, 280, 5, kInNodelist | kHold}, {2, 281, 5, kNotInNodelist}, {2, 280, 10, 0},
        {1, 100, 5, 0},                   {2, 280, 6, 0},              {0, 0, 0, 0},
        {9, 9, 9, 0},
    };
    for (const Case& c : cases) {
      // Status 0 is the answer both for an address that is missing and for one that is present but
      // unmarked.
      EXPECT_EQ(find_boss_status(table, c.zone, c.net, c.node), c.status)
          << pass << " " << c.zone << ":" << c.net << "/" << c.node;
    }
    sort_boss_order(table, 0, table.count);
  }
}

// The cache holds one address. Changing the record does not refresh it, so kDown is still
// returned; asking for node 6 replaces the entry, and the next lookup of node 5 searches again and
// finds kHold.
TEST_F(BossTableFixture, StatusCacheAnswersRepeatedLookups) {
  add({{2, 280, 5}});
  sort_boss_order(table, 0, table.count);
  table.records[0].status = kDown;
  EXPECT_EQ(boss_status(table, 2, 280, 5), kDown);
  table.records[0].status = kHold;  // the cache answers without a search
  EXPECT_EQ(boss_status(table, 2, 280, 5), kDown);
  EXPECT_EQ(boss_status(table, 2, 280, 6), 0);
  EXPECT_EQ(boss_status(table, 2, 280, 5), kHold);
}

// A fresh cache stands at 0:0/0 with status 0, so it matches this address at once and the kDown in
// the record is not looked at.
TEST_F(BossTableFixture, FirstLookupOfZeroAddressComesFromTheInitialCache) {
  add({{0, 0, 0}});
  sort_boss_order(table, 0, table.count);
  table.records[0].status = kDown;
  EXPECT_EQ(boss_status(table, 0, 0, 0), 0);
}

// The first 998 bosses are taken quietly. The next one is still stored, which makes count 999, and
// then the run ends: the table must keep a free record after each add.
TEST_F(BossTableFixture, FullTableEndsTheRunWithNinetyFive) {
  for (int i = 0; i < 998; ++i) add_boss(ctx, ctx.bosses, 2, 280, static_cast<uint16_t>(i));
  EXPECT_EQ(table.count, 998);
  try {
    add_boss(ctx, ctx.bosses, 2, 280, 998);
    FAIL() << "no fatal end";
  } catch (const FatalExit& fatal) {
    EXPECT_EQ(fatal.code, 95);
  }
  EXPECT_EQ(table.count, 999);
  EXPECT_NE(platform.console.find("Too many bosses..\nTorvex aborted.\n"), std::string::npos) << platform.console;
}

// With no records there is no room to store even the first boss, so the end comes before count is
// raised.
TEST(BossTable, TableWithoutRecordsIsFullAtOnce) {
  FakePlatform platform;
  RunContext ctx{platform};
  EXPECT_THROW(add_boss(ctx, ctx.bosses, 2, 280, 1), FatalExit);
  EXPECT_EQ(ctx.bosses.count, 0);
}

TEST(BossTable, ReleaseFreesTheRecords) {
  BossTable table;
  ASSERT_TRUE(allocate_boss_table(table, kMaxBossCapacity));
  EXPECT_EQ(table.records.size(), kMaxBossCapacity);
  release_boss_table(table);
  EXPECT_TRUE(table.records.empty());
}

}  // namespace
}  // namespace torvex::testing
