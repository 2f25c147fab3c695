// The header checksum of an old list as its bytes come from the disk in
// blocks of any size: line feeds without a carriage return count as CR LF
// wherever they stand, and nothing after the end-of-file mark counts.
#include "list/old_list_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/list_bytes.h"

namespace torvex::testing {
namespace {

// A list of CR LF lines with the header checksum of its body.
std::string list_with_checksum(const std::string& body_crlf) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%05u", static_cast<unsigned>(bitwise_crc(body_crlf)));
  return std::string(";A Test list -- Day number 278 : ") + digits + "\r\n" + body_crlf;
}

bool matches_in_blocks(const std::string& bytes, size_t block) {
  ListHeaderChecksum check;
  for (size_t at = 0; at < bytes.size(); at += block) {
    if (!check.add(std::string_view(bytes).substr(at, block))) break;
  }
  return check.matches();
}

TEST(ListHeaderChecksum, LoneLineFeedsAtEveryPlaceAndEveryBlockSize) {
  std::string body;
  for (int i = 0; i < 12; ++i) body += ",1" + std::to_string(i) + ",Point_System,Town,Sysop_Name,-Unpublished-,9600\n";
  const std::string crlf = to_crlf(body);
  const std::string list = list_with_checksum(crlf);
  for (size_t block : {1u, 7u, 63u, 64u, 65u, 200u, 4096u}) {
    SCOPED_TRACE(block);
    EXPECT_TRUE(matches_in_blocks(list + "\x1A", block));
    EXPECT_TRUE(matches_in_blocks(list, block));  // no end-of-file mark
    EXPECT_TRUE(matches_in_blocks(list + "\x1Agarbage after the mark", block));
    // Each line end in turn written as a lone line feed.
    size_t lone = 0;
    for (size_t at = list.find("\r\n", list.find('\n') + 1); at != std::string::npos; at = list.find("\r\n", at + 2)) {
      std::string changed = list;
      changed.erase(at, 1);
      EXPECT_TRUE(matches_in_blocks(changed, block)) << "lone line feed at " << at;
      ++lone;
    }
    EXPECT_EQ(lone, 12u);
    // A byte changed, anywhere after the header line.
    for (size_t at = list.find('\n') + 1; at < list.size(); at += 37) {
      std::string changed = list;
      changed[at] = changed[at] == 'x' ? 'y' : 'x';
      EXPECT_FALSE(matches_in_blocks(changed, block)) << "changed at " << at;
    }
  }
  EXPECT_FALSE(matches_in_blocks(";A no checksum here\r\n" + crlf, 64));
  EXPECT_FALSE(matches_in_blocks(list.substr(0, 20), 64));  // no end of the header line
}

}  // namespace
}  // namespace torvex::testing
