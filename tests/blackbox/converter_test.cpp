// The built program converting a FidoUser list with a stand-in converter: a
// shell script that records its arguments and writes the boss format file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/list_check.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

// The list the run wrote: its extension follows today's date.
std::string written_list(const TempDir& dir) {
  // Directory order is unspecified, so the first match is the right one as long as a run leaves a
  // single P28-LIST file.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("P28-LIST.")) return dir.read(name);
  }
  return "";
}

// A converter that writes its working directory and arguments to ARGS.TXT,
// the boss format file named by f=, and ends with the given shell command.
std::string converter_script(const std::string& ending) {
  // The first redirection starts ARGS.TXT afresh and the second appends one argument per line. The
  // loop strips the f= prefix, and a relative target lands in the converter's working directory.
  // The ending comes last, so the output file is already written when the script fails and the
  // exit status alone decides the outcome.
  return "#!/bin/sh\n"
         "pwd > ARGS.TXT\n"
         "printf '%s\\n' \"$@\" >> ARGS.TXT\n"
         "for a in \"$@\"; do case \"$a\" in f=*) target=\"${a#f=}\";; esac; done\n"
         "printf 'Boss,2:600/7\\r\\n,1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\\r\\n' > \"$target\"\n" +
         ending + "\n";
}

void install_converter(const TempDir& dir, const std::string& script, bool executable = true) {
  std::filesystem::create_directories(dir.path() / "tools");
  dir.write("tools/PCMERGE", script);
  // Without the execute bit the file exists but cannot be started, which is what the "not
  // executable" row needs.
  auto permissions = executable ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_read |
                                                                          std::filesystem::perms::owner_write;
  std::filesystem::permissions(dir.path() / "tools/PCMERGE", permissions);
}

// c= names the directory install_converter fills, relative to the starting directory; the segment
// lies in a different one, so the change of directory shows.
const char* const kArguments = "l -n -h -t -d c=tools i=users/USERS.LST";

void write_segment(const TempDir& dir) {
  std::filesystem::create_directories(dir.path() / "users");
  dir.write("users/USERS.LST", "Doe, John   2:600/7.1\r\n");
}

TEST(Converter, FidoUserListIsConvertedAndListed) {
  TempDir dir;
  write_segment(dir);
  install_converter(dir, converter_script("exit 0"));
  ASSERT_EQ(run_binary(dir, kArguments), 0) << dir.read("out");

  // Finding ARGS.TXT under users/ shows that the converter ran there, which is why p= and f= carry
  // bare file names.
  EXPECT_EQ(dir.read("users/ARGS.TXT"), (dir.path() / "users").string() +
                                            "\np=USERS.LST\nf=USERS.STL\nn=\nl\nm\n-o\nx=[boss]\n");
  std::string list = written_list(dir);
  EXPECT_TRUE(is_valid_list(list));
  // Joe_Doe comes from the script while USERS.LST holds Doe, John, so a match proves the
  // converter's output was listed; the closing \x1a means no further entry follows the point.
  EXPECT_NE(list.find("\r\n;\r\nBoss,2:600/7\r\n,1,Point_One,Town,Joe_Doe,-Unpublished-,9600,XA\r\n\x1a"),
            std::string::npos)
      << list;
  std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
  EXPECT_NE(log.find("# Chanching working directory to users\r\n"
                     "# Calling PcMerge to convert USERS.LST to USERS.STL\r\n"
                     "# Returning to Torvex in directory " + dir.path().string() + "...\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("# TORVEX completed"), std::string::npos) << log;
}

TEST(Converter, FailingConverterEndsWithNinetySix) {
  struct Case {
    const char* what;
    std::string script;  // empty: no converter at all
    bool executable;
    // nullptr marks a run that must succeed; the rows for 10 and 11 pin the step from success to
    // failure.
    const char* message;
  } cases[] = {
      {"exit status 11", converter_script("exit 11"), true, "Error 11 calling PcMerge."},
      {"exit status 10 is still success", converter_script("exit 10"), true, nullptr},
      {"crashes", converter_script("kill -SEGV $$"), true, "Error -1 calling PcMerge."},
      {"missing", "", true, "Error -1 calling PcMerge."},
      {"not executable", converter_script("exit 0"), false, "Error -1 calling PcMerge."},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_segment(dir);
    // In the "missing" row neither tools nor PCMERGE is created, and the run must report -1 just
    // as for a converter killed by a signal.
    if (!c.script.empty()) install_converter(dir, c.script, c.executable);
    int status = run_binary(dir, kArguments);
    std::string out = dir.read("out");
    std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
    // The log holds its first line once and everything up to the end of the run.
    EXPECT_EQ(log.rfind("\r\n----------  ", 0), 0u) << c.what << "\n" << log;
    // The opening is 2 + 10 + 2 = 14 characters long, so searching from 14 skips the first dashes
    // and catches a log header written twice.
    EXPECT_EQ(log.find("----------", 14), std::string::npos) << c.what << "\n" << log;
    EXPECT_NE(log.find("# Pass1, scanning segment: users/USERS.LST  (FidoUser)\r\n"), std::string::npos) << c.what;
    if (c.message == nullptr) {
      EXPECT_EQ(status, 0) << c.what << "\n" << out;
      continue;
    }
    EXPECT_EQ(status, 96) << c.what << "\n" << out;
    EXPECT_NE(out.find(std::string(c.message) + "\nTorvex aborted.\n"), std::string::npos) << c.what << "\n" << out;
    EXPECT_NE(log.find("# Calling PcMerge to convert USERS.LST to USERS.STL\r\n? " + std::string(c.message) +
                       "\r\n? Torvex aborted.\r\n"),
              std::string::npos)
        << c.what << "\n" << log;
  }
}

}  // namespace
}  // namespace torvex::testing
