// Seeded random pairs of lists: the difference file must match the
// slot-by-slot reference command for command and rebuild the new list.
#include <random>

#include <gtest/gtest.h>

#include <filesystem>

#include "diff/diff_fixture.h"
#include "diff/diff_oracle.h"
#include "diff/diff_window.h"

namespace torvex::testing {
namespace {

using Lines = std::vector<std::string>;

class PairMaker {
 public:
  PairMaker(uint32_t seed, uint32_t window) : rng_(seed), window_(window) {}

  size_t below(size_t limit) { return limit == 0 ? 0 : std::uniform_int_distribution<size_t>(0, limit - 1)(rng_); }

  // A line from a small pool, so that equal lines turn up in many places.
  std::string line() {
    size_t kind = below(100);
    if (kind < 8) return ";";
    if (kind < 14) return ";S";
    if (kind < 17) return ";A comment " + std::to_string(below(3));
    if (kind < 19) return "";
    if (kind < 29) return "Boss,2:280/" + std::to_string(below(8));
    if (kind < 90) {
      size_t k = below(40);
      return "," + std::to_string(k) + ",Sys_" + std::to_string(k) + ",Town,Name_" + std::to_string(k) +
             ",-Unpublished-,300,XA";
    }
    if (kind < 95) return std::string(1 + below(600), static_cast<char>('a' + below(26)));
    return ",9" + std::to_string(++unique_) + ",Unique,Town,Some_One,-Unpublished-,9600,CM";
  }

  Lines lines(size_t count) {
    Lines result;
    for (size_t i = 0; i < count; ++i) result.push_back(line());
    return result;
  }

  // How long a changed run is: mostly short, sometimes near the window.
  size_t run_length() {
    if (below(4) == 0) return window_ - 3 + below(6);
    return 1 + below(4);
  }

  Lines mutate(Lines list) {
    size_t changes = below(7);
    for (size_t i = 0; i < changes; ++i) {
      size_t where = below(3) == 0 ? (below(2) ? list.size() : 0) : below(list.size() + 1);
      size_t kind = below(4);
      if (kind == 0 || kind == 2) {  // delete (or the first half of a change)
        size_t count = std::min(run_length(), list.size() - std::min(where, list.size()));
        if (where == list.size() && where > 0) where -= std::min(count, where);
        list.erase(list.begin() + static_cast<long>(where), list.begin() + static_cast<long>(where + count));
      }
      if (kind >= 1) {  // insert
        Lines added = lines(run_length());
        list.insert(list.begin() + static_cast<long>(std::min(where, list.size())), added.begin(), added.end());
      }
      if (kind == 3 && list.size() > 2) {  // move a line further on
        size_t from = below(list.size());
        std::string moved = list[from];
        list.erase(list.begin() + static_cast<long>(from));
        list.insert(list.begin() + static_cast<long>(below(list.size() + 1)), moved);
      }
    }
    return list;
  }

 private:
  std::mt19937 rng_;
  uint32_t window_;
  size_t unique_ = 0;
};

struct Outcomes {
  int completed = 0;
  int too_different = 0;
};

struct GeneratedPairs : DiffFixture {
  std::string read_diff() {
    std::string text;
    EXPECT_TRUE(read_text_file(platform, dir.file("P28-DIFF.278"), &text));
    return text;
  }

  // Writes the pair, makes the difference file and checks it.
  void check_pair(const Lines& old_body, const Lines& new_body, uint32_t window, bool end_mark, Outcomes& outcomes) {
    std::string old_bytes = make_list_bytes(kOldHeader, old_body);
    if (!end_mark) old_bytes.pop_back();
    dir.write("P28-LIST.271", old_bytes);
    dir.write("P28-LIST.278", make_list_bytes(kNewHeader, new_body));
    std::filesystem::remove(dir.file("P28-DIFF.278"));
    platform.console.clear();
    int code = run_diff();
    std::string old_text = list_text("P28-LIST.271");
    std::string new_text = list_text("P28-LIST.278");
    ReferenceDiff reference = reference_difference(old_text, new_text, window);
    ASSERT_EQ(code, reference.fatal_code);
    if (code != 0) {
      // A difference file that cannot be completed is not published.
      ASSERT_FALSE(dir.exists("P28-DIFF.278"));
      ++outcomes.too_different;
      return;
    }
    ASSERT_EQ(read_diff(), reference.text);
    ++outcomes.completed;
    ApplyResult applied = apply_nodediff(old_text, diff_bytes());
    ASSERT_TRUE(applied.ok) << applied.error;
    ASSERT_EQ(applied.text, new_text);
    ASSERT_TRUE(header_checksum_matches(applied.text));
  }
};

TEST_F(GeneratedPairs, SmallWindows) {
  Outcomes outcomes;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    uint32_t window = 20 + seed % 21;
    platform.free_memory_bytes = 5000 + 518 * uint64_t{window} + seed % 518;
    PairMaker maker(seed, window);
    Lines old_body = maker.lines(maker.below(150));
    Lines new_body = maker.mutate(old_body);
    if (seed % 3 == 0) {
      // Lists that end in a ";" line after a change near their end.
      old_body.push_back(";");
      new_body.push_back(";");
    }
    check_pair(old_body, new_body, window, seed % 7 != 0, outcomes);
    if (HasFatalFailure()) return;
  }
  // The pairs reach both ends: completed files and blocks too long for the window.
  EXPECT_GT(outcomes.completed, 300);
  EXPECT_GT(outcomes.too_different, 30);
}

TEST_F(GeneratedPairs, LargeWindow) {
  Outcomes outcomes;
  const uint32_t window = difference_window_size(platform.free_memory_bytes);
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    PairMaker maker(1000 + seed, 600);
    Lines old_body = maker.lines(2000 + maker.below(1000));
    Lines new_body = seed % 4 == 0 ? maker.lines(1500) : maker.mutate(old_body);
    check_pair(old_body, new_body, window, true, outcomes);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(outcomes.completed, 12);
}

}  // namespace
}  // namespace torvex::testing
