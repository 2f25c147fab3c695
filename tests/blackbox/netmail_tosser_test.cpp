// The built program's netmail report picked up by a real tosser: crashmail
// scans the "*.msg" netmail area and packs the message for the boss.
// Skipped when crashmail is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

// The name of the first file in a directory of dir with this extension; empty when there is none.
std::string first_with_extension(const TempDir& dir, const std::string& directory, const std::string& extension) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / directory)) {
    if (entry.path().extension() == extension) return directory + "/" + entry.path().filename().string();
  }
  return "";
}

TEST(NetmailTosser, CrashmailPacksTheReportForTheBoss) {
  if (shell_status("command -v crashmail >/dev/null 2>&1") != 0) GTEST_SKIP() << "crashmail is not installed";
  TempDir dir;
  for (const char* sub : {"net", "outb", "inb", "tmp"}) std::filesystem::create_directory(dir.path() / sub);
  dir.write("SEG512.LST", "Boss,2:512/100\r\n,1,P,Town,Joe,-Unpublished-,9600\r\n");
  std::string root = dir.path().string();
  ASSERT_EQ(shell_status("cd '" + root + "' && TORVEX_NETMAIL=net,2:280/100.5 '" TORVEX_BINARY
                         "' -n -h -t -d -l i=SEG512.LST </dev/null >out 2>&1"),
            0)
      << dir.read("out");
  ASSERT_TRUE(dir.exists("net/2.msg"));

  dir.write("crashmail.prefs", "SYSOP \"Keeper\"\n"
                               "LOGFILE \"" + root + "/crashmail.log\"\n"
                               "LOGLEVEL 6\n"
                               "DUPEFILE \"" + root + "/dupes\" 200\n"
                               "DEFAULTZONE 2\n"
                               "INBOUND \"" + root + "/inb\"\n"
                               "OUTBOUND \"" + root + "/outb\"\n"
                               "TEMPDIR \"" + root + "/tmp\"\n"
                               "CREATEPKTDIR \"" + root + "/tmp\"\n"
                               "PACKETDIR \"" + root + "/outb\"\n"
                               "STATSFILE \"" + root + "/stats\"\n"
                               "AKA 2:280/100.5\n"
                               "NODE 2:512/100.0 \"\" \"\" PACKNETMAIL\n"
                               "ROUTE \"*:*/*.*\" \"2:512/100.0\" 2:280/100.5\n"
                               "NETMAIL \"NETMAIL\" 2:280/100.5 MSG \"" + root + "/net\"\n");
  ASSERT_EQ(shell_status("cd '" + root + "' && crashmail SETTINGS crashmail.prefs SCAN >scan.out 2>&1"), 0)
      << dir.read("scan.out");
  EXPECT_NE(dir.read("crashmail.log").find("1 message exported"), std::string::npos) << dir.read("crashmail.log");
  // Net 512 and node 100 in hexadecimal name the boss's flow file.
  EXPECT_TRUE(dir.exists("outb/02000064.flo")) << dir.read("scan.out");
  std::string packet_name = first_with_extension(dir, "outb", ".pkt");
  ASSERT_FALSE(packet_name.empty()) << dir.read("scan.out");
  std::string packet = dir.read(packet_name);
  // The one point is skipped, so the segment gives no points as well.
  EXPECT_NE(packet.find("Pointlist segment SEG512.LST: 2 problems"), std::string::npos);
  EXPECT_NE(packet.find("Line number 2 : Sysop name is one word only: Joe"), std::string::npos);
  EXPECT_NE(packet.find("Segment gives no points: SEG512.LST"), std::string::npos);
}

}  // namespace
}  // namespace torvex::testing
