// The built program with a segment cut between its two passes: the run ends
// with status 66 instead of merging what is left of the segment. Two places
// hold the run between the passes without a race: the question about a
// missing nodelist (answered through a pipe once the segment is cut), and the
// FidoUser converter, a child program that pass 2 waits for before it reads
// the segments after the converted one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const char* const kSegment =
    "Boss,2:280/2\r\n"
    ",1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\r\n"
    ",2,Point_Two,Town,Ann_Roe,-Unpublished-,9600,XA\r\n";

bool list_written(const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("P28-LIST.")) return true;
  }
  return false;
}

TEST(SegmentChanged, CutWhileTheOperatorIsAskedEndsTheRunBeforeTheList) {
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "left alone");
    TempDir dir;
    dir.write("SEG1.LST", "Boss,2:280/1\r\n,1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\r\n");
    dir.write("SEG2.LST", kSegment);
    // The program reads its keys from a pipe that is written only once the
    // question is on its output and the segment is cut.
    dir.write("between.sh",
              "mkfifo keys\n"
              "{ \"$1\" -h -t -d l -a n=MISSING.129 p=P28-LIST i=SEG1.LST i=SEG2.LST <keys >out 2>&1;"
              " echo $? >status; } &\n"
              "exec 3>keys\n"
              "i=0\n"
              "until grep -q 'Continue without bossless point check' out || [ $i -ge 600 ]; do\n"
              "  sleep 0.05; i=$((i+1))\n"
              "done\n" +
                  std::string(cut ? "truncate -s 20 SEG2.LST\n" : "") +
                  "printf y >&3\n"
                  "exec 3>&-\n"
                  "wait\n");
    ASSERT_EQ(shell_status("cd '" + dir.path().string() + "' && sh between.sh '" TORVEX_BINARY "'"), 0);
    std::string out = dir.read("out");
    ASSERT_NE(out.find("Continue without bossless point check? (Y/N) "), std::string::npos) << out;
    if (!cut) {
      EXPECT_EQ(dir.read("status"), "0\n") << out;
      EXPECT_TRUE(list_written(dir));
      continue;
    }
    EXPECT_EQ(dir.read("status"), "66\n") << out;
    EXPECT_NE(out.find("Segment changed during the run: SEG2.LST\nTorvex aborted.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Pass2"), std::string::npos) << out;
    EXPECT_FALSE(list_written(dir));
  }
}

TEST(SegmentChanged, CutWhileTheConverterRunsEndsTheRunAtThatSegment) {
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "left alone");
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "users");
    std::filesystem::create_directories(dir.path() / "tools");
    dir.write("users/USERS.LST", "Doe, John   2:600/7.1\r\n");
    dir.write("SEG2.LST", kSegment);
    // The stand-in converter writes the boss format file and cuts the next segment.
    dir.write("tools/PCMERGE",
              std::string("#!/bin/sh\n"
                          "for a in \"$@\"; do case \"$a\" in f=*) target=\"${a#f=}\";; esac; done\n"
                          "printf 'Boss,2:600/7\\r\\n,1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\\r\\n' > "
                          "\"$target\"\n") +
                  (cut ? "truncate -s 20 ../SEG2.LST\n" : ""));
    std::filesystem::permissions(dir.path() / "tools/PCMERGE", std::filesystem::perms::owner_all);
    int status = run_binary(dir, "l -n -h -t -d c=tools p=P28-LIST i=users/USERS.LST i=SEG2.LST");
    std::string out = dir.read("out");
    if (!cut) {
      EXPECT_EQ(status, 0) << out;
      continue;
    }
    EXPECT_EQ(status, 66) << out;
    EXPECT_NE(out.find("Pass2, reading segment: users/USERS.STL \n"), std::string::npos) << out;
    EXPECT_NE(out.find("Segment changed during the run: SEG2.LST\nTorvex aborted.\n"), std::string::npos) << out;
    std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
    EXPECT_NE(log.find("\n? Segment changed during the run: SEG2.LST\r\n? Torvex aborted.\r\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Pass2, reading segment: SEG2.LST"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace torvex::testing
