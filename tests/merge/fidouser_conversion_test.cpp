/*
 * Merges a segment in the FidoUser format while a fake program handler plays the external
 * converter. The path under test closes the log, changes to the segment's directory, calls the
 * converter, returns, opens the log again and reads the converted .STL file as boss format.
 * ConversionBench sets up the files and settings for this and records the state of the log during
 * the call. Settings have to be changed before merge is called.
 */
#include "merge/fidouser_conversion.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "base/fatal.h"
#include "merge/merge_fixture.h"
#include "scan/segment_format.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const std::string P1 = ",1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA";

struct ConversionBench : MergeBench {
  ConversionBench() {
    std::filesystem::create_directory(dir.path() / "users");
    ctx->settings.pcmerge_path = "/opt/pcmerge/PCMERGE";
    ctx->settings.nodelist_name = "/data/REGION28.275";
    ctx->settings.log_mode = 1;
    ctx->settings.log_file_name = "TORVEX.LOG";
    open_log_file(*ctx);
    dir.write("users/USERS.LST", "Doe, John   2:280/1.1\r\n");
    ctx->settings.segment_list = {"users/USERS.LST"};
    // Formats go by the index of the segment, so entry 0 belongs to the only name in segment_list.
    // A test that replaces that name keeps this format.
    ctx->merge.segment_formats[0] = kFormatFidoUser;
  }
  // A converter that writes the boss format file where it runs.
  void converter_writes(int status) {
    // The handler captures this, so the bench must stay where it is while the handler is
    // installed.
    platform.program_handler = [this, status](const FakePlatform::ProgramCall& call) {
      log_during_call = dir.read("TORVEX.LOG");
      log_open_during_call = ctx->log.file != nullptr;
      // The third argument is "f=USERS.STL"; without its first two characters it is the output
      // name, relative to the directory the program runs in. dir.write wants it relative to the
      // temporary directory, hence users/USERS.STL.
      std::filesystem::path target = std::filesystem::path(call.directory) / call.args[2].substr(2);
      dir.write(std::filesystem::relative(target, dir.path()).string(), to_crlf("Boss,2:280/1\n" + P1 + "\n"));
      return status;
    };
  }
  std::string log() {
    // Closed first so that all lines are on disk before they are read.
    close_log_file(*ctx);
    return strip_log_stamps(dir.read("TORVEX.LOG"));
  }
  std::string log_during_call;
  // Starts as true, so a false value proves that the handler ran and found the log closed.
  bool log_open_during_call = true;
};

TEST(FidoUserConversion, ArgumentList) {
  EXPECT_EQ(converter_arguments("USERS.LST", "USERS.STL", "REGION28.275"),
            (std::vector<std::string>{"PCMERGE", "p=USERS.LST", "f=USERS.STL", "n=REGION28.275", "l", "m", "-o",
                                      "x=[boss]"}));
  // Without a nodelist the argument stays in its place with an empty value, and is not left out.
  EXPECT_EQ(converter_arguments("A", "B", kNoneMark)[3], "n=");
}

TEST(FidoUserConversion, ConvertedListIsReadAsBossFormat) {
  // Exit status 10 is accepted like 0 and the output is used; status 11, further down, ends the
  // run.
  for (int status : {0, 10}) {
    ConversionBench bench;
    bench.converter_writes(status);
    std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(bench.merge(), to_crlf(";\nBoss,2:280/1\n" + P1 + "\n"));
    ASSERT_EQ(bench.platform.program_calls.size(), 1u);
    const FakePlatform::ProgramCall& call = bench.platform.program_calls[0];
    EXPECT_EQ(call.path, "/opt/pcmerge/PCMERGE");
    EXPECT_EQ(call.args, converter_arguments("USERS.LST", "USERS.STL", "/data/REGION28.275"));
    EXPECT_EQ(call.directory, (bench.dir.path() / "users").string());
    EXPECT_EQ(std::filesystem::current_path().string(), here);
    EXPECT_FALSE(bench.log_open_during_call);
    // Both lines must be on disk before the converter starts.
    EXPECT_EQ(strip_log_stamps(bench.log_during_call),
              "# Chanching working directory to users\r\n"
              "# Calling PcMerge to convert USERS.LST to USERS.STL\r\n");
    // The first two lines are still there, so the log is continued after the call and not begun
    // anew. The last line names the .STL file, not the segment as configured.
    EXPECT_EQ(bench.log(), "# Chanching working directory to users\r\n"
                           "# Calling PcMerge to convert USERS.LST to USERS.STL\r\n"
                           "# Returning to Torvex in directory " + here + "...\r\n"
                           "# Pass2, reading segment: users/USERS.STL \r\n");
  }
}

// The converter runs in the segment's directory, where relative names would point under users.
// Both paths therefore have to be made absolute from the starting directory.
TEST(FidoUserConversion, RelativeNamesStillFindTheirFilesFromTheSegmentsDirectory) {
  ConversionBench bench;
  bench.ctx->settings.pcmerge_path = "tools/PCMERGE";
  bench.ctx->settings.nodelist_name = "REGION28.275";
  bench.converter_writes(0);
  std::string here = std::filesystem::current_path().string();
  bench.merge();
  ASSERT_EQ(bench.platform.program_calls.size(), 1u);
  EXPECT_EQ(bench.platform.program_calls[0].path, here + "/tools/PCMERGE");
  EXPECT_EQ(bench.platform.program_calls[0].args[3], "n=" + here + "/REGION28.275");
}

TEST(FidoUserConversion, SegmentWithoutDirectoryIsConvertedHere) {
  ConversionBench bench;
  bench.dir.write("HERE.LST", "Doe, John   2:280/1.1\r\n");
  bench.ctx->settings.segment_list = {"HERE.LST"};
  bench.ctx->settings.nodelist_name = kNoneMark;
  bench.ctx->settings.pcmerge_path = "PCMERGE";
  bench.converter_writes(0);
  EXPECT_EQ(bench.merge(), to_crlf(";\nBoss,2:280/1\n" + P1 + "\n"));
  ASSERT_EQ(bench.platform.program_calls.size(), 1u);
  // A bare program name is passed on as it is, unlike tools/PCMERGE above, which has a directory
  // part.
  EXPECT_EQ(bench.platform.program_calls[0].path, "PCMERGE");
  EXPECT_EQ(bench.platform.program_calls[0].directory, bench.dir.path().string());
  EXPECT_EQ(bench.platform.program_calls[0].args[3], "n=");
  EXPECT_NE(bench.log().find("# Chanching working directory to .\r\n"), std::string::npos);
}

TEST(FidoUserConversion, FailuresEndTheRunWithTheirCode) {
  struct Case {
    const char* what;
    int status;
    std::string pcmerge_path;
    std::string segment;
    int code;
    std::string message;
  } cases[] = {
      {"exit status 11", 11, "/opt/pcmerge/PCMERGE", "users/USERS.LST", 96, "Error 11 calling PcMerge.\n"},
      {"cannot be started", -1, "/opt/pcmerge/PCMERGE", "users/USERS.LST", 96, "Error -1 calling PcMerge.\n"},
      {"no converter configured", 0, "", "users/USERS.LST", 96, "Error -1 calling PcMerge.\n"},
      {"directory missing", 0, "/opt/pcmerge/PCMERGE", "gone/USERS.LST", 19,
       "Error changing/retrieving directory: gone\nPress any key to abort.\n"},
  };
  for (const Case& c : cases) {
    ConversionBench bench;
    bench.ctx->settings.pcmerge_path = c.pcmerge_path;
    bench.ctx->settings.segment_list = {c.segment};
    bench.converter_writes(c.status);
    std::string here = std::filesystem::current_path().string();
    try {
      bench.merge();
      ADD_FAILURE() << c.what << ": no fatal end";
    } catch (const FatalExit& fatal) {
      EXPECT_EQ(fatal.code, c.code) << c.what;
    }
    // The starting directory must be restored on the fatal path too.
    EXPECT_EQ(std::filesystem::current_path().string(), here) << c.what;
    EXPECT_NE(bench.platform.console.find(c.message + "Torvex aborted.\n"), std::string::npos)
        << c.what << "\n" << bench.platform.console;
    // The log was opened again and holds the whole story.
    std::string log = strip_log_stamps(bench.dir.read("TORVEX.LOG"));
    // The log is read while the bench still exists and without closing it, so the abort line must
    // have reached the disk by the time the exception arrives.
    EXPECT_NE(log.find("? Torvex aborted.\r\n"), std::string::npos) << c.what << "\n" << log;
  }
}

TEST(FidoUserConversion, NeverConvertMarkReadsTheListItself) {
  ConversionBench bench;
  bench.ctx->settings.pcmerge_path = kNeverConvertMark;
  bench.converter_writes(0);
  // The handler is ready but must not be called. The list is read as it stands, and its line
  // yields neither a boss nor a point, so the result is empty.
  EXPECT_EQ(bench.merge(), "");
  EXPECT_TRUE(bench.platform.program_calls.empty());
  EXPECT_NE(bench.platform.console.find("Pass2, reading segment: users/USERS.LST \n"), std::string::npos);
}

TEST(FidoUserConversion, ConverterThatWritesNothingEndsWithFifteen) {
  ConversionBench bench;
  // Status 0 without an output file passes the check of the exit status; the run fails only when
  // the .STL file is to be opened.
  bench.platform.program_handler = [](const FakePlatform::ProgramCall&) { return 0; };
  EXPECT_THROW(bench.merge(), FatalExit);
  EXPECT_NE(bench.platform.console.find("Error opening input point list: users/USERS.STL\n"), std::string::npos);
}

}  // namespace
}  // namespace torvex::testing
