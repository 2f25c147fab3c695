// The read-back check of a written list: each fault of the bytes on disk is
// found and named; a list as the writer makes it passes.
#include "list/written_list_check.h"

#include <gtest/gtest.h>

#include "diff/diff_oracle.h"
#include "support/list_check.h"

namespace torvex::testing {
namespace {

const std::string kHeader = ";A Pointlist for Friday 5-Oct-2007 -- Day number 278 : ";
const std::vector<std::string> kBody = {";S Created by TORVEX 1.07 beta 2007.08.02", ";S", ";", "Boss,2:512/100",
                                        ",1,One,Town,Jan,-Unpublished-,300", "Point,2,Two,Town,Piet,-Unpublished-,300",
                                        ";E a comment holding ,3, in it"};

TEST(WrittenListCheck, FaultsOfTheBytesOnDisk) {
  const std::string good = make_list_bytes(kHeader, kBody);
  std::string changed_byte = good;
  changed_byte[changed_byte.find("Jan")] = 'j';
  std::string other_checksum = good;
  other_checksum.replace(kHeader.size(), 5, "12345");
  struct Case {
    const char* what;
    std::string bytes;
    int32_t points_written;
    std::optional<std::string> fault;
  };
  // Many lines of every kind and length, so that line starts are looked for
  // many bytes at a time: point lines among lines beginning with "P".
  std::vector<std::string> many_lines;
  int32_t many_points = 0;
  for (int i = 0; i < 60; ++i) {
    const std::string kinds[] = {",", "Point,", "Poin", "P", ";", "Boss,2:5/1", "Pointless", ",,"};
    const std::string& kind = kinds[i % 8];
    many_lines.push_back(kind + std::string(static_cast<size_t>(i % 23), 'x'));
    if (kind[0] == ',' || kind == "Point,") ++many_points;
  }
  const std::string many = make_list_bytes(kHeader, many_lines);
  const Case cases[] = {
      {"a list as written", good, 2, std::nullopt},
      {"a longer list as written", many, many_points, std::nullopt},
      {"a longer list, a point more written", many, many_points + 1,
       std::to_string(many_points + 1) + " points written, " + std::to_string(many_points) + " point lines in the file"},
      {"an empty body", make_list_bytes(kHeader, {}), 0, std::nullopt},
      {"no end-of-file mark", good.substr(0, good.size() - 1), 2, "no end-of-file mark at its end"},
      {"an empty file", "", 0, "no end-of-file mark at its end"},
      {"no line end at all", kHeader + "00000\x1a", 0, "no header line"},
      {"header line without its carriage return", kHeader + "00000\n\x1a", 0, "no checksum in the header line"},
      {"header line without digits at its end", kHeader + "0000x\r\n\x1a", 0, "no checksum in the header line"},
      {"a short header line", "12\r\n\x1a", 0, "no checksum in the header line"},
      {"a byte changed after the header", changed_byte, 2, std::nullopt},
      {"another checksum in the header", other_checksum, 2, std::nullopt},
      {"a point line more counted than written", good, 3, "3 points written, 2 point lines in the file"},
      {"a point line fewer counted", good, 1, "1 points written, 2 point lines in the file"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> fault = find_list_fault(c.bytes, c.points_written);
    // Read back in blocks of any size, the bytes give the same answer: block
    // ends inside the header, its checksum, a line's first bytes and before
    // the end-of-file mark, a line feed at either end of a search step.
    for (size_t block : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 40, 63, 64, 65, 100, 128}) {
      ListBytesCheck check;
      for (size_t start = 0; start < c.bytes.size(); start += block) {
        check.add(std::string_view(c.bytes).substr(start, block));
      }
      EXPECT_EQ(check.finish(c.points_written), fault) << c.what << " in blocks of " << block;
    }
    if (c.bytes == changed_byte || c.bytes == other_checksum) {
      // The figures are the stated checksum and the checksum of the bytes.
      ASSERT_TRUE(fault) << c.what;
      std::string body = c.bytes.substr(c.bytes.find('\n') + 1);
      body.pop_back();
      std::string stated = c.bytes.substr(kHeader.size(), 5);
      char expected[64];
      std::snprintf(expected, sizeof expected, "checksum %s in header, %05u in file", stated.c_str(),
                    bitwise_crc(body));
      EXPECT_EQ(*fault, expected) << c.what;
    } else {
      EXPECT_EQ(fault, c.fault) << c.what;
    }
  }
}

}  // namespace
}  // namespace torvex::testing
