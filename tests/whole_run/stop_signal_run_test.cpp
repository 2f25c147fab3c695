// Whole runs stopped by a signal while they wait: at a question, at the
// pause before a fatal problem ends the run, in the line editor and while
// the converter runs. Each reports problem 69 as a fatal problem is
// reported, publishes nothing more and ends by the signal.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "support/list_bytes.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const std::string kLastList = whole_list(";A Pointlist for Friday 5-Oct-2007 -- Day number 278", ";S last run\n");

TEST(StopSignalRun, WaitsEndAtTheSignal) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::function<void(FakePlatform&, const TempDir&)> arrange;
    int signal;
    const char* name;
  } cases[] = {
      {"the question about a missing nodelist", {"n=NODELIST.122"},
       [](FakePlatform& p, const TempDir&) {
         p.input_ended = false;  // a terminal on which nobody answers
         p.stop_at_ms = p.clock_ms + 5000;
       },
       SIGTERM, "SIGTERM"},
      {"the pause before a fatal problem", {"-n", "i=MISSING.LST", "a"},
       [](FakePlatform& p, const TempDir&) {
         p.input_ended = false;
         p.stop_at_ms = p.clock_ms + 2000;
         p.stop_number = SIGINT;
       },
       SIGINT, "SIGINT"},
      {"the line editor", {"-n", "q", "i=BAD.LST"},
       [](FakePlatform& p, const TempDir& d) {
         d.write("BAD.LST", "Boss,2:280/2\r\n,12x,Sys,Town,Joe_Bloggs,-Unpublished-,300\r\n");
         p.screen = true;
         p.on_read_key = [&p] { p.raise_stop(SIGHUP); };
       },
       SIGHUP, "SIGHUP"},
      {"the converter", {"-n", "c=/tools", "i=USERS.LST"},
       [](FakePlatform& p, const TempDir& d) {
         d.write("USERS.LST", "Doe, John   2:600/7.1\r\n");
         // The signal reaches the converter too, which dies of it.
         p.program_handler = [&p](const FakePlatform::ProgramCall&) {
           p.raise_stop(SIGQUIT);
           return -1;
         };
       },
       SIGQUIT, "SIGQUIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("SEG.LST", "Boss,2:280/1\r\n,1,Point_One,Town,Joe_Bloggs,-Unpublished-,9600\r\n");
    dir.write("P28-LIST.278", kLastList);
    FakePlatform platform;
    c.arrange(platform, dir);
    std::vector<std::string> arguments = {"l", "-h", "-t", "i=SEG.LST"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(run_in(dir, platform, arguments), 128 + c.signal) << platform.console;
    EXPECT_EQ(platform.stopped_by, c.signal);
    std::string stopped = std::string("Stopped by signal: ") + c.name + "\n";
    EXPECT_NE(platform.console.find(stopped + "Torvex aborted.\n"), std::string::npos) << platform.console;
    EXPECT_EQ(platform.console.find("Error -1"), std::string::npos) << platform.console;
    std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
    EXPECT_NE(log.find("? " + to_crlf(stopped) + "? Torvex aborted.\r\n"), std::string::npos) << log;
    EXPECT_EQ(dir.read("P28-LIST.278"), kLastList);
    EXPECT_FALSE(dir.exists("P28-LIST.$78"));
    EXPECT_EQ(platform.key_input_depth, 0);
  }
}

}  // namespace
}  // namespace torvex::testing
