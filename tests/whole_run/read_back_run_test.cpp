// Whole runs whose list or difference file reaches the disk other than it
// was written (the fake platform's write hook changes the bytes): the
// read-back check ends the run with problem 60, a bad list or difference
// file is kept as ".BAD", its final name and the magic file are left as
// they were. TORVEX_VERIFY switches it off.
#include <gtest/gtest.h>

#include <functional>

#include "diff/diff_oracle.h"
#include "support/list_check.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const std::string kMagic = "PNTLIST /old/P28-LIST.271\r\n";
const std::vector<std::string> kArgs = {"i=SEG.LST", "-n", "-h", "-t", "m=MAGIC.CFG PNTLIST $P$"};

void write_region(const TempDir& dir) {
  dir.write("SEG.LST",
            "Boss,2:512/100\r\n"
            ",1,Point_One,Town,Jan_Jansen,-Unpublished-,9600\r\n"
            ",2,Point_Two,Town,Piet_Klaas,-Unpublished-,9600\r\n");
  dir.write("P28-LIST.271", make_list_bytes(";A Pointlist for Friday 28-Sep-2007 -- Day number 271 : ",
                                            {";S old", ";", "Boss,2:512/100", ",1,Old_One,Town,Jan_Jansen,-Unpublished-,9600"}));
  dir.write("MAGIC.CFG", kMagic);
  dir.write("P28-LIST.BAD", "an older bad list\r\n");
}

void replace_once(std::string& bytes, const std::string& from, const std::string& to) {
  size_t at = bytes.find(from);
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
}

using Hook = std::function<void(const std::string&, int64_t, std::string&)>;

// Changes the bytes of one file only.
Hook on_file(const std::string& suffix, std::function<void(int64_t, std::string&)> change) {
  return [suffix, change](const std::string& path, int64_t offset, std::string& bytes) {
    if (path.ends_with(suffix)) change(offset, bytes);
  };
}

// Turns the second point line into a comment and puts the checksum of the
// changed bytes into the header, so that only the count of points is wrong.
Hook point_line_lost() {
  auto image = std::make_shared<std::string>();
  return on_file("P28-LIST.$78", [image](int64_t offset, std::string& bytes) {
    if (offset == 0) {
      replace_once(bytes, "\r\n,2,", "\r\n;2,");
      *image = bytes;
      return;
    }
    if (bytes.size() == 5) {
      std::string body = image->substr(image->find('\n') + 1);
      body.pop_back();  // the end-of-file mark
      char number[8];
      std::snprintf(number, sizeof number, "%05u", bitwise_crc(body));
      bytes = number;
    }
  });
}

TEST(ReadBackRun, CorruptedListEndsWithSixtyAndIsKeptAsBad) {
  struct Case {
    const char* what;
    Hook hook;
    std::string fault;
  } cases[] = {
      {"a byte changed", on_file("P28-LIST.$78", [](int64_t, std::string& b) { replace_once(b, "Jan_", "Jon_"); }),
       "checksum "},
      {"the end-of-file mark lost", on_file("P28-LIST.$78", [](int64_t offset, std::string& b) {
         if (offset == 0 && !b.empty() && b.back() == '\x1a') b.pop_back();
       }),
       "no end-of-file mark at its end"},
      {"a point line lost", point_line_lost(), "2 points written, 1 point lines in the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_region(dir);
    FakePlatform platform;
    platform.write_hook = c.hook;
    EXPECT_EQ(run_in(dir, platform, kArgs), 60);
    EXPECT_NE(platform.console.find("P28-LIST.278 renamed P28-LIST.BAD\nVerification failed: P28-LIST.BAD, " +
                                    c.fault),
              std::string::npos)
        << platform.console;
    EXPECT_NE(platform.console.find("\nTorvex aborted.\n"), std::string::npos);
    EXPECT_FALSE(dir.exists("P28-LIST.278"));
    EXPECT_NE(dir.read("P28-LIST.BAD").find("Boss,2:512/100"), std::string::npos);  // the older one is replaced
    EXPECT_EQ(dir.read("MAGIC.CFG"), kMagic);
    EXPECT_FALSE(dir.exists("MAGIC.BAK"));
    EXPECT_FALSE(dir.exists("P28-DIFF.278"));
  }
  // A list checked as good leaves the older ".BAD" alone.
  TempDir dir;
  write_region(dir);
  FakePlatform platform;
  ASSERT_EQ(run_in(dir, platform, kArgs), 0) << platform.console;
  EXPECT_EQ(dir.read("P28-LIST.BAD"), "an older bad list\r\n");
  EXPECT_EQ(dir.read("MAGIC.CFG"), "PNTLIST P28-LIST.278\r\n");
}

TEST(ReadBackRun, CorruptedDifferenceFileEndsWithSixty) {
  struct Case {
    const char* what;
    bool diff_only;
    Hook hook;
    std::string fault;
  } cases[] = {
      {"an added line changed", false,
       on_file("P28-DIFF.$78", [](int64_t, std::string& b) { replace_once(b, "Point_Two", "Point_Tw0"); }),
       "line 7 of the rebuilt list differs"},
      {"a command changed", false,
       on_file("P28-DIFF.$78", [](int64_t, std::string& b) { replace_once(b, "\r\nD1\r\n", "\r\nD2\r\n"); }),
       "line 5 of the rebuilt list differs"},
      {"something after the commands", false,
       on_file("P28-DIFF.$78", [](int64_t, std::string& b) { b += "Z1\r\n"; }),
       "line 15 of the difference file is no command"},
      {"diff-only mode", true,
       on_file("P28-DIFF.$78", [](int64_t, std::string& b) { b += "A1\r\nmore\r\n"; }),
       "line 8 of the rebuilt list is past the end of the new list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_region(dir);
    std::vector<std::string> args = kArgs;
    if (c.diff_only) {
      // The list of a run before, with the same bosses, stands as the new list.
      FakePlatform before;
      ASSERT_EQ(run_in(dir, before, {"i=SEG.LST", "-n", "-h", "-t", "-d"}), 0) << before.console;
      args = {"+d", "m=MAGIC.CFG PNTLIST $P$"};
    }
    FakePlatform platform;
    platform.write_hook = c.hook;
    EXPECT_EQ(run_in(dir, platform, args), 60);
    EXPECT_NE(platform.console.find("\nVerification failed: P28-DIFF.BAD, " + c.fault + "\nTorvex aborted.\n"),
              std::string::npos)
        << platform.console;
    EXPECT_TRUE(is_valid_list(dir.read("P28-LIST.278")));  // the list itself is good
    EXPECT_TRUE(dir.exists("P28-DIFF.BAD"));               // kept for the keeper to look at
    EXPECT_FALSE(dir.exists("P28-DIFF.278"));
    EXPECT_FALSE(dir.exists("P28-DIFF.$78"));
    EXPECT_EQ(dir.read("MAGIC.CFG"), kMagic);
    EXPECT_FALSE(dir.exists("MAGIC.BAK"));
  }
}

TEST(ReadBackRun, SwitchedOffByTheEnvironment) {
  struct Case {
    const char* value;
    int status;
  } cases[] = {{"0", 0}, {"no", 0}, {"off", 0}, {"OFF", 0}, {"No", 0}, {"1", 60}, {"yes", 60}, {"", 60}, {"00", 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TempDir dir;
    write_region(dir);
    FakePlatform platform;
    platform.env["TORVEX_VERIFY"] = c.value;
    platform.write_hook = on_file(".$78", [](int64_t, std::string& b) { replace_once(b, "Jan_", "Jon_"); });
    EXPECT_EQ(run_in(dir, platform, kArgs), c.status) << platform.console;
    EXPECT_EQ(dir.exists("P28-LIST.278"), c.status == 0);
    EXPECT_EQ(dir.read("MAGIC.CFG") == kMagic, c.status != 0);
  }
}

}  // namespace
}  // namespace torvex::testing
