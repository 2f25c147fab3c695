// cmake --install into a temporary prefix (also with DESTDIR), and the demo
// region run from the installed tree by its installed script.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/list_check.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

namespace fs = std::filesystem;

std::string shell_quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Installs the build this test belongs to; returns the exit status.
int install(const TempDir& dir, const std::string& prefix, const std::string& destdir) {
  std::string command = "DESTDIR=" + (destdir.empty() ? std::string("''") : shell_quoted(destdir)) +
                        " '" TORVEX_CMAKE_COMMAND "' --install '" TORVEX_BUILD_DIR "' --prefix " + shell_quoted(prefix) +
                        " >" + shell_quoted(dir.file("install.log")) + " 2>&1";
  return shell_status(command);
}

bool is_executable(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR) != 0;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files that must be there, relative to the prefix; the scripts executable.
const std::vector<std::string> kInstalledFiles = {
    "share/man/man1/torvex.1",
    "share/doc/torvex/README.md",
    "share/doc/torvex/copyright",
    "share/doc/torvex/changelog.gz",
    "share/doc/torvex/examples/TORVEX.CFG",
    "share/doc/torvex/examples/flags.ctl",
    "share/doc/torvex/examples/SEG512.LST",
    "share/doc/torvex/examples/NET280.PTS",
    "share/doc/torvex/examples/REGION28.351",
    "share/doc/torvex/examples/PNTLIST.H",
    "share/doc/torvex/examples/PNTLIST.T",
    "share/doc/torvex/examples/seed/PNTLIST.000",
    "share/doc/torvex/examples/seed/MAGIC.CFG",
    "share/doc/torvex/examples/weekly/crontab",
    "share/doc/torvex/examples/weekly/torvex-weekly.service",
    "share/doc/torvex/examples/weekly/torvex-weekly.timer",
};
const std::vector<std::string> kInstalledPrograms = {
    "bin/torvex",
    "share/doc/torvex/examples/run-demo.sh",
    "share/doc/torvex/examples/weekly/torvex-weekly.sh",
};

TEST(InstalledTree, HoldsProgramManualPageDocumentationAndExamples) {
  struct Case {
    bool destdir;  // install with --prefix /usr/local into DESTDIR, or straight into a prefix
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    TempDir dir;
    fs::path base = fs::canonical(dir.path());
    std::string prefix = c.destdir ? "/usr/local" : (base / "prefix").string();
    std::string destdir = c.destdir ? (base / "stage").string() : "";
    fs::path root = c.destdir ? base / "stage/usr/local" : base / "prefix";
    ASSERT_EQ(install(dir, prefix, destdir), 0) << dir.read("install.log");

    for (const std::string& name : kInstalledFiles) {
      EXPECT_TRUE(fs::is_regular_file(root / name)) << root << ": " << name;
    }
    for (const std::string& name : kInstalledPrograms) {
      EXPECT_TRUE(is_executable(root / name)) << root << ": " << name;
    }
    EXPECT_EQ(read_file(root / "share/doc/torvex/README.md"), read_file(fs::path(TORVEX_SOURCE_DIR) / "README.md"));
    EXPECT_EQ(read_file(root / "share/man/man1/torvex.1"), read_file(fs::path(TORVEX_SOURCE_DIR) / "doc/torvex.1"));
    // What a run in the source tree leaves beside the region is not shipped,
    // and neither are the tests.
    EXPECT_FALSE(fs::exists(root / "share/doc/torvex/examples/out"));
    EXPECT_FALSE(fs::exists(root / "share/doc/torvex/examples/TORVEX.LOG"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "bin"), fs::directory_iterator()), 1);

    EXPECT_EQ(shell_status(shell_quoted(root / "bin/torvex") + " --version >" + shell_quoted(dir.file("version")) + " 2>&1"), 0);
    EXPECT_EQ(dir.read("version"), "\nTORVEX 1.07 beta 2007.08.02, Torvex utility\n");
  }
}

// The numbered file in out/ that the run wrote (the seed's number 000 is no Friday's).
std::string written_file(const fs::path& out, const std::string& base) {
  for (const auto& entry : fs::directory_iterator(out)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(base + ".", 0) == 0 && name.size() == base.size() + 4 && name != base + ".000" &&
        std::isdigit(static_cast<unsigned char>(name.back()))) {
      return name;
    }
  }
  return "";
}

// The script finds the installed program beside itself, copies the region
// into the directory it is given (or a new temporary one) and says where the
// results are; the installed tree itself stays as installed.
TEST(InstalledTree, DemoScriptRunsTheInstalledProgramOutsideTheTree) {
  TempDir dir;
  fs::path base = fs::canonical(dir.path());
  fs::path prefix = base / "prefix";
  ASSERT_EQ(install(dir, prefix.string(), ""), 0) << dir.read("install.log");
  fs::create_directory(base / "tmp");
  fs::path examples = prefix / "share/doc/torvex/examples";

  struct Case {
    const char* argument;  // nullptr: none, the script makes a temporary directory
  } cases[] = {{"work/new"}, {nullptr}};
  for (const Case& c : cases) {
    // No TORVEX and no torvex on the PATH: only the installed program can run.
    std::string command = "cd " + shell_quoted(base) + " && env -u TORVEX PATH=/usr/bin:/bin TMPDIR=" +
                          shell_quoted(base / "tmp") + " sh " + shell_quoted(examples / "run-demo.sh") +
                          (c.argument ? std::string(" ") + c.argument : "") + " </dev/null >console 2>&1";
    ASSERT_EQ(shell_status(command), 0) << dir.read("console");
    std::string console = dir.read("console");

    fs::path work = base / "work/new";
    if (!c.argument) {
      std::vector<fs::path> made(fs::directory_iterator(base / "tmp"), fs::directory_iterator());
      ASSERT_EQ(made.size(), 1u) << console;
      work = made.front();
      EXPECT_EQ(work.filename().string().rfind("torvex-demo.", 0), 0u) << work;
    }
    EXPECT_NE(console.find("Running " + (prefix / "bin/torvex").string() + " in " + work.string() + "\n"),
              std::string::npos)
        << console;

    std::string list = written_file(work / "out", "PNTLIST");
    std::string diff = written_file(work / "out", "PNTDIFF");
    ASSERT_FALSE(list.empty()) << console;
    ASSERT_FALSE(diff.empty()) << console;
    EXPECT_TRUE(is_valid_list(read_file(work / "out" / list)));
    EXPECT_NE(read_file(work / "TORVEX.LOG").find("TORVEX completed"), std::string::npos);
    EXPECT_NE(console.find("Pointlist:        " + (work / "out" / list).string() + "\n"), std::string::npos)
        << console;
    EXPECT_NE(console.find("Difference file:  " + (work / "out" / diff).string() + "\n"), std::string::npos)
        << console;
    EXPECT_NE(console.find("Log:              " + (work / "TORVEX.LOG").string() + "\n"), std::string::npos)
        << console;
  }
  EXPECT_FALSE(fs::exists(examples / "out"));
  EXPECT_FALSE(fs::exists(examples / "TORVEX.LOG"));
}

// A failed run ends the script with the program's status and names the log.
TEST(InstalledTree, DemoScriptPassesOnTheExitStatus) {
  TempDir dir;
  fs::path base = fs::canonical(dir.path());
  ASSERT_EQ(install(dir, (base / "prefix").string(), ""), 0) << dir.read("install.log");
  std::string command = "cd " + shell_quoted(base) + " && env -u TORVEX sh " +
                        shell_quoted(base / "prefix/share/doc/torvex/examples/run-demo.sh") +
                        " work w=1 </dev/null >console 2>&1";
  EXPECT_EQ(shell_status(command), 24);
  EXPECT_NE(dir.read("console").find("TORVEX ended with status 24; the log is " + (base / "work/TORVEX.LOG").string()),
            std::string::npos)
      << dir.read("console");
}

}  // namespace
}  // namespace torvex::testing
