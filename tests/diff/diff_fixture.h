// A run context over a temporary directory holding an old and a new list,
// ready for the difference file to be written.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/list_bytes.h"
#include "support/temp_dir.h"

namespace torvex::testing {

inline const std::string kOldHeader = ";A Pointlist for Friday 28-Sep-2007 -- Day number 271 : ";
inline const std::string kNewHeader = ";A Pointlist for Friday 5-Oct-2007 -- Day number 278 : ";

struct DiffFixture : ::testing::Test {
  FakePlatform platform;
  TempDir dir;
  RunContext ctx{platform};

  void SetUp() override {
    ctx.settings.pointlist_name = dir.file("P28-LIST.278");
    ctx.list.old_list_name = dir.file("P28-LIST.271");
    ctx.settings.difference_file_name = dir.file("P28-DIFF");
  }
  // Room for a window of that many slots.
  void set_window(uint32_t slots) { platform.free_memory_bytes = 5000 + 518 * uint64_t{slots}; }
  void write_lists(const std::vector<std::string>& old_body, const std::vector<std::string>& new_body,
                   const std::string& old_header = kOldHeader) const;
  // Writes the difference file; the exit code of a fatal problem, or 0.
  int run_diff();
  // The difference file's bytes.
  std::string diff_bytes() const { return dir.read("P28-DIFF.278"); }
  // A list as read in text mode.
  std::string list_text(const std::string& name);
};


}  // namespace torvex::testing
