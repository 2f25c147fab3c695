// The demo region shipped in examples/, run by its script as the README says.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "diff/diff_oracle.h"
#include "support/list_check.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

namespace fs = std::filesystem;

// A list's bytes as a text-mode reader sees them.
std::string as_text(std::string bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

// The name of the list written this week: the numbered list in out/ that was
// not seeded (the seed's number 000 is no Friday's day number).
std::string new_list_name(const fs::path& out) {
  for (const auto& entry : fs::directory_iterator(out)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("PNTLIST.", 0) == 0 && name.size() == 11 && name != "PNTLIST.000" &&
        std::isdigit(static_cast<unsigned char>(name[8]))) {
      return name;
    }
  }
  return "";
}

TEST(DemoRegion, RunsAndWritesListDifferenceFilePhoneListAndMagicFile) {
  TempDir dir;
  fs::path examples = dir.path() / "examples";
  fs::copy(fs::path(TORVEX_SOURCE_DIR) / "examples", examples, fs::copy_options::recursive);
  fs::remove_all(examples / "out");
  fs::remove(examples / "TORVEX.LOG");
  std::string command = "TORVEX='" TORVEX_BINARY "' sh '" + (examples / "run-demo.sh").string() + "' </dev/null >'" +
                        dir.file("console") + "' 2>&1";

  ASSERT_EQ(shell_status(command), 0) << dir.read("console");
  std::string list = new_list_name(examples / "out");
  ASSERT_FALSE(list.empty()) << dir.read("console");
  std::string ext = list.substr(8);
  std::string list_bytes = dir.read("examples/out/" + list);
  EXPECT_TRUE(is_valid_list(list_bytes));
  EXPECT_NE(list_bytes.find("\r\nBoss,2:512/100\r\n,1,Point_One,"), std::string::npos) << list_bytes;
  EXPECT_EQ(list_bytes.find("2:512/300"), std::string::npos)
      << "the kill mask leaves out the boss missing from the nodelist";

  ApplyResult rebuilt =
      apply_nodediff(as_text(dir.read("examples/out/PNTLIST.000")), dir.read("examples/out/PNTDIFF." + ext));
  ASSERT_TRUE(rebuilt.ok) << rebuilt.error;
  EXPECT_EQ(rebuilt.text, as_text(list_bytes));

  EXPECT_NE(dir.read("examples/out/PNTLIST.FON").find("2:512/100.1,Point_One,"), std::string::npos);
  std::string magic = dir.read("examples/out/MAGIC.CFG");
  EXPECT_NE(magic.find("PNTLIST out/PNTLIST.Z" + ext.substr(1) + "\r\n"), std::string::npos) << magic;
  EXPECT_NE(magic.find("NODELIST /srv/fido/lists/NODELIST.Z45\r\n"), std::string::npos) << magic;
  EXPECT_TRUE(dir.exists("examples/out/MAGIC.BAK"));

  // A second run in the same week keeps the first list of the week as .BAK.
  ASSERT_EQ(shell_status(command), 0) << dir.read("console");
  EXPECT_EQ(dir.read("examples/out/PNTLIST.BAK"), list_bytes);
  EXPECT_TRUE(is_valid_list(dir.read("examples/out/" + list)));
}

}  // namespace
}  // namespace torvex::testing
