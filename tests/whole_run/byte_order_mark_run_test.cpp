// Whole runs whose text inputs begin with a UTF-8 byte order mark give what
// the same inputs give without it.
#include <gtest/gtest.h>

#include <map>

#include "support/whole_run.h"

namespace torvex::testing {
namespace {

const std::string kMark = "\xEF\xBB\xBF";

// Every text input of a run that people write: the configuration file, a
// segment in each St. Louis format, the nodelist, the header file and the
// flag control file. Each of them is read on its first line.
const std::map<std::string, std::string> kInputs = {
    {"TORVEX.CFG", "i=SEG512.LST\r\ni=NET280.PTS\r\nn=REGION28\r\nh=LIST.H\r\n-t\r\nf=@FLAGS.CTL\r\nz=3:280\r\n"},
    {"SEG512.LST", "Boss,3:512/100\r\n,1,Point_One,Amsterdam,Jan_Jansen,-Unpublished-,9600,XA\r\n"},
    {"NET280.PTS", "Host,280,Net_280,Den_Haag,Net_Coordinator,31-70-5550003,9600,CM\r\n"
                   ",5,Gamma_Node,Den_Haag,Rob_Gamma,31-70-5550005,9600,CM\r\n"
                   "Point,1,Gamma_One,Den_Haag,Lisa_de_Wit,-Unpublished-,9600,CM\r\n"},
    {"REGION28.351", ";A Region 28 nodelist\r\nZone,3,Europe,Somewhere,Zone_Coordinator,31-10-5550000,9600,CM,XA\r\n"
                     "Host,512,Net_512,Amsterdam,Net_Coordinator,31-20-5550002,9600,CM,XA\r\n"
                     ",100,Node_100,Amsterdam,Node_Sysop,31-20-5550100,9600,CM\r\n"
                     "Host,280,Net_280,Den_Haag,Net_Coordinator,31-70-5550003,9600,CM\r\n"
                     ",5,Gamma_Node,Den_Haag,Rob_Gamma,31-70-5550005,9600,CM\r\n"},
    {"LIST.H", "Region 28\r\n"},
    {"FLAGS.CTL", "FLAGS XA\r\nUSER ENC\r\n"},
};

struct RunResult {
  int status;
  std::string console;
  std::string list;
};

RunResult run_with_mark_on(const std::string& marked) {
  TempDir dir;
  for (const auto& [name, bytes] : kInputs) dir.write(name, name == marked ? kMark + bytes : bytes);
  dir.set_mtime("REGION28.351", epoch_seconds(2007, 10, 1));
  FakePlatform platform;
  int status = run_in(dir, platform, {});
  return {status, platform.console, dir.read("P28-LIST.278")};
}

TEST(ByteOrderMarkRun, RunWithAByteOrderMarkInFrontOfAnInputIsTheRunWithout) {
  RunResult plain = run_with_mark_on("");
  ASSERT_EQ(plain.status, 0) << plain.console;
  ASSERT_NE(plain.list.find("\r\nBoss,3:512/100\r\n,1,"), std::string::npos) << plain.list;
  ASSERT_NE(plain.list.find("\r\n;S Region 28\r\n"), std::string::npos) << plain.list;
  ASSERT_NE(plain.list.find(",9600,XA\r\n"), std::string::npos) << plain.list;
  ASSERT_NE(plain.console.find("\n0 bosses not found,"), std::string::npos) << plain.console;
  for (const auto& [name, bytes] : kInputs) {
    RunResult marked = run_with_mark_on(name);
    EXPECT_EQ(marked.status, plain.status) << name;
    EXPECT_EQ(marked.console, plain.console) << name;
    EXPECT_EQ(marked.list, plain.list) << name;
  }
}

}  // namespace
}  // namespace torvex::testing
