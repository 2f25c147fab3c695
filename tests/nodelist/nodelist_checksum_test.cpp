// The checksum in a nodelist's first line, checked as the nodelist is read.
#include "nodelist/nodelist_checksum.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/format_text.h"
#include "nodelist/bossless_check.h"
#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/list_bytes.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

using namespace std::string_literals;

constexpr uint8_t kIn = kInNodelist;

// read_nodelist over bytes written into a temporary directory, for the
// bosses 2:280/1 and 2:280/2.
struct Read {
  FakePlatform platform;
  TempDir dir;
  std::unique_ptr<RunContext> ctx = std::make_unique<RunContext>(platform);

  Read() {
    EXPECT_TRUE(allocate_boss_table(ctx->bosses, kMinBossCapacity));
    add_boss(*ctx, ctx->bosses, 2, 280, 1);
    add_boss(*ctx, ctx->bosses, 2, 280, 2);
    sort_boss_order(ctx->bosses, 0, ctx->bosses.count);
  }
  int run(const std::string& bytes) {
    dir.write("NODELIST.129", bytes);
    return read_nodelist(*ctx, ctx->bosses, dir.file("NODELIST.129"));
  }
  std::vector<uint8_t> statuses() const {
    std::vector<uint8_t> result;
    for (int i = 0; i < ctx->bosses.count; ++i) result.push_back(ctx->bosses.records[static_cast<size_t>(i)].status);
    return result;
  }
};

// What a nodelist compiler puts into the first line: the CRC of the bytes
// after it up to the end-of-file mark, each LF without CR before it as CR LF.
uint16_t body_checksum(std::string_view body) {
  body = body.substr(0, body.find('\x1A'));
  std::string on_disk;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) on_disk += '\r';
    on_disk += body[i];
  }
  return bitwise_crc(on_disk);
}

std::string first_line(uint32_t checksum) {
  return format_text(";A Nodelist for Friday, May 9, 2014 -- Day number 129 : %05u\r\n", checksum);
}

TEST(NodelistChecksum, FirstLineCarriesFiveDigitsAfterColon) {
  struct Case {
    const char* line;
    std::optional<uint32_t> checksum;
  } cases[] = {
      {";A FidoNet Nodelist for Friday, May 2, 2014 -- Day number 122 : 22374", 22374},
      {";A Day number 122 : 00000", 0},
      {": 99999", 99999},
      {";A Region 28", std::nullopt},
      {";A Day number 122 : 2237", std::nullopt},
      {";A Day number 122 :22374", std::nullopt},
      {";A Day number 122 : 22374 ", std::nullopt},
      {";A Day number 122 : 2237x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(header_checksum(c.line), c.checksum) << c.line;
}

// Every way the reader takes a nodelist apart (pieces of long lines, NUL
// bytes, lone carriage returns, LF line ends, the end-of-file mark) gives
// the checksum of the bytes on disk.
TEST(NodelistChecksum, TakenOverTheBytesAsTheyStandOnDisk) {
  const std::string line_254 = ",1," + std::string(251, 'x');
  struct Case {
    const char* what;
    std::string body;
    std::vector<uint8_t> statuses;  // of 2:280/1 and 2:280/2 with the right checksum
  } cases[] = {
      {"CR LF line ends", "Host,280\r\n,1\r\n,2\r\n\x1A", {kIn, kIn}},
      {"LF line ends", "Host,280\n,1\n,2\n", {kIn, kIn}},
      {"mixed line ends", "Host,280\r\n,1\n,2\r\n", {kIn, kIn}},
      {"a line of exactly 254 characters", "Host,280\r\n" + line_254 + "\r\n,2\r\n", {kIn, kIn}},
      {"the rest of a longer line", "Host,280\r\n" + line_254 + ",2,rest\r\n", {kIn, kIn}},
      {"254 characters and a line feed alone", "Host,280\n" + line_254 + "\n,2\n", {kIn, kIn}},
      {"a NUL byte in a line", "Host,280\r\n,1,a\0b\r\n,2\r\n"s, {kIn, kIn}},
      {"a lone carriage return", "Host,280\r\n,1,a\rb\r\n,2\r\r\n", {kIn, kIn}},
      {"last line without line end", "Host,280\r\n,1\r\n,2", {kIn, kIn}},
      {"bytes after the end-of-file mark", "Host,280\r\n,1\r\n\x1A,2\r\n", {kIn, kNotInNodelist}},
  };
  for (const Case& c : cases) {
    const uint16_t checksum = body_checksum(c.body);
    Read right;
    EXPECT_EQ(right.run(first_line(checksum) + c.body), c.statuses[1] == kIn ? 2 : 1) << c.what;
    EXPECT_EQ(right.statuses(), c.statuses) << c.what;
    // One checksum off: nothing the reading found counts.
    Read wrong;
    EXPECT_EQ(wrong.run(first_line(checksum ^ 1u) + c.body), kNodelistChecksumWrong) << c.what;
    EXPECT_EQ(wrong.statuses(), std::vector<uint8_t>(2, 0)) << c.what;
  }
}

TEST(NodelistChecksum, OnlyAWholeFirstLineCarriesIt) {
  // A first line cut into pieces is no header line, even when its first
  // piece ends like one: the nodelist is used as it is.
  std::string long_first = ";A" + std::string(244, 'x') + " : 12345" + ";rest\r\n";
  ASSERT_EQ(long_first.find(';', 1), 254u);
  Read read;
  EXPECT_EQ(read.run(long_first + "Host,280\r\n,1\r\n"), 1);
  EXPECT_EQ(read.statuses(), (std::vector<uint8_t>{kIn, kNotInNodelist}));
}

TEST(NodelistChecksum, SwitchedOffByTorvexVerify) {
  for (const char* value : {"0", "no", "OFF"}) {
    Read read;
    read.platform.env["TORVEX_VERIFY"] = value;
    EXPECT_EQ(read.run(first_line(12345) + "Host,280\r\n,1\r\n"), 1) << value;
    EXPECT_EQ(read.statuses(), (std::vector<uint8_t>{kIn, kNotInNodelist})) << value;
  }
  Read read;
  read.platform.env["TORVEX_VERIFY"] = "1";
  EXPECT_EQ(read.run(first_line(12345) + "Host,280\r\n,1\r\n"), kNodelistChecksumWrong);
}

// The real nodelists of the shared data, whole and cut.
std::vector<std::string> real_nodelists() {
  std::vector<std::string> paths;
  for (std::string data : {std::string(TORVEX_SOURCE_DIR "/../shared/data"), std::string("/work/shared/data")}) {
    if (!std::filesystem::is_directory(data)) continue;
    for (const char* folder : {"zone2", "tqwnet"}) {
      if (!std::filesystem::is_directory(data + "/" + folder)) continue;
      for (const auto& entry : std::filesystem::directory_iterator(data + "/" + folder)) {
        std::string extension = entry.path().extension().string();
        if (extension.size() == 4 && std::isdigit(static_cast<unsigned char>(extension[1]))) {
          paths.push_back(entry.path().string());
        }
      }
    }
    break;
  }
  return paths;
}

TEST(NodelistChecksum, RealNodelistsMatchAndTheirCutCopiesDoNot) {
  std::vector<std::string> paths = real_nodelists();
  if (paths.empty()) GTEST_SKIP() << "no real nodelists in the shared data";
  for (const std::string& path : paths) {
    Read whole;
    EXPECT_GE(read_nodelist(*whole.ctx, whole.ctx->bosses, path), 0) << path;
    std::string bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_TRUE(header_checksum(bytes.substr(0, bytes.find('\r')))) << path;
    // Cut after the comma of a line, as a copy still being made can be.
    Read cut;
    size_t at = bytes.find(',', bytes.size() * 2 / 5);
    EXPECT_EQ(cut.run(bytes.substr(0, at + 1)), kNodelistChecksumWrong) << path;
  }
}

}  // namespace
}  // namespace torvex::testing
