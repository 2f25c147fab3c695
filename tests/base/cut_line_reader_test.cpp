#include "base/cut_line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

std::vector<std::string> read_lines(const std::string& bytes, size_t size) {
  FakePlatform platform;
  TempDir dir;
  dir.write("f", bytes);
  auto file = TextFile::open(platform, dir.file("f"), OpenMode::read);
  std::vector<std::string> lines;
  std::string buffer;
  while (read_cut_line(buffer, size, *file)) lines.push_back(buffer);
  // The reader that only looks at the lines sees the same ones.
  auto again = TextFile::open(platform, dir.file("f"), OpenMode::read);
  std::vector<std::string> viewed;
  std::string_view text;
  while (read_cut_line_view(buffer, text, size, *again)) viewed.emplace_back(text);
  EXPECT_EQ(viewed, lines);
  return lines;
}

TEST(ReadTextLine, Rules) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string bytes;
    size_t size;
    Lines lines;
  } cases[] = {
      {"ten letters cut to size - 2", "ABCDEFGHIJ\nnext\n", 10, {"ABCDEFGH", "next"}},
      {"tab becomes two blanks", "\tx\n", 255, {"  x"}},
      {"tab counts two towards the cut", "abcdef\tZ\n", 10, {"abcdef  "}},
      {"a tab may overshoot to size - 1", "abcdefg\tZ\n", 10, {"abcdefg  "}},
      {"line of a carriage return only", "\r\r\n", 255, {""}},
      {"empty line", "\n\n", 255, {"", ""}},
      {"last line without line feed", "a\nlast", 255, {"a", "last"}},
      {"line ending exactly at the cut", "ABCDEFGH\nnext\n", 10, {"ABCDEFGH", "next"}},
      {"Ctrl-Z ends the file", "a\n\x1A" "b\n", 255, {"a"}},
      {"NUL ends the text of a line", std::string("ab\0cd\nx\n", 8), 255, {"ab", "x"}},
      {"NUL first: an empty line, not the end", std::string("\0ab\nx\n", 6), 255, {"", "x"}},
      {"a last line of a NUL alone is an empty line", std::string("x\n\0", 3), 255, {"x", ""}},
      {"characters after a NUL count towards the cut", std::string("a\0\tbcdefgh\nx\n", 13), 10, {"a", "x"}},
      {"the first of two NULs ends the text", std::string("abc\0d\0e\n", 8), 255, {"abc"}},
      {"rest of a long line skipped to end of file", "ABCDEFGHIJKL", 10, {"ABCDEFGH"}},
      {"nothing stored before the cut, end of file in the rest", "a\n\r\r\r\r\r\r\r\rxy", 10, {"a"}},
      {"CR LF ends a line", "abc\r\ndef\r\n", 255, {"abc", "def"}},
      {"CR LF after one letter less than the cut", "ABCDEFG\r\nnext\r\n", 10, {"ABCDEFG", "next"}},
      {"CR LF right at the cut", "ABCDEFGH\r\nnext\r\n", 10, {"ABCDEFGH", "next"}},
      {"CR LF one past the cut", "ABCDEFGHI\r\nnext\r\n", 10, {"ABCDEFGH", "next"}},
      {"a lone carriage return inside a line is dropped", "ab\rcd\r\nx\n", 255, {"abcd", "x"}},
      {"two carriage returns before the line feed", "ab\r\r\nx\n", 255, {"ab", "x"}},
      {"Ctrl-Z inside a line after CR LF lines", "a\r\nb\x1A" "c\r\n", 255, {"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_lines(c.bytes, c.size), c.lines) << c.what;
}

// The line ends and the characters that are not taken as they stand, at
// every place of the first steps of the search for them, in lines shorter
// and longer than the cut.
TEST(ReadTextLine, SpecialCharactersAtEveryPlace) {
  using Lines = std::vector<std::string>;
  struct Special {
    std::string bytes;
    std::string stored;  // what the line holds in its place
    bool line_ends;      // the special character ends the line
  };
  const Special specials[] = {
      {"\n", "", true},     {"\r\n", "", true},     {"\t", "  ", false},
      {"\r", "", false},    {"\x01", "\x01", false}, {"\x1F", "\x1F", false},
      {"\xE9", "\xE9", false},
  };
  // The next line is long, so that the file holds whole steps after each place.
  const std::string next(150, 'n');
  for (size_t before = 0; before <= 140; ++before) {
    const std::string front(before, 'p');
    for (const Special& special : specials) {
      const std::string bytes = front + special.bytes + "tail\r\n" + next + "\n";
      const Lines expected =
          special.line_ends ? Lines{front, "tail", next} : Lines{front + special.stored + "tail", next};
      EXPECT_EQ(read_lines(bytes, 255), expected) << before << " " << int(special.bytes[0]);
      // Cut after the eighth character counted (tabs and carriage returns,
      // which count otherwise than they store, are left to the rules above).
      if (special.line_ends) {
        EXPECT_EQ(read_lines(bytes, 10), (Lines{front.substr(0, 8), "tail", next.substr(0, 8)})) << before;
      } else if (special.stored == special.bytes) {
        EXPECT_EQ(read_lines(bytes, 10), (Lines{(front + special.stored + "tail").substr(0, 8), next.substr(0, 8)})) << before;
      }
    }
    // A NUL ends the text; a line that ends at the end of the file.
    EXPECT_EQ(read_lines(front + std::string("\0", 1) + "tail\r\n" + next, 255), (Lines{front, next})) << before;
    EXPECT_EQ(read_lines("x\n" + front, 255), (before == 0 ? Lines{"x"} : Lines{"x", front})) << before;
  }
}

// A carriage return as the last byte of a read block, its line feed the
// first of the next: the pair still ends the line, with no carriage return
// in the text, and the lines around the block's end come out whole.
TEST(ReadTextLine, LineEndAcrossTheReadBlock) {
  constexpr size_t kBlock = TextFile::kBlockSize;
  std::string bytes;
  std::vector<std::string> expected;
  while (bytes.size() + 5 <= kBlock - 5) {
    bytes += "abc\r\n";
    expected.push_back("abc");
  }
  const std::string filler(kBlock - 4 - bytes.size(), 'f');
  bytes += filler + "\n";
  expected.push_back(filler);
  bytes += "de\r\nend\r\n";  // the carriage return after "de" is the block's last byte
  expected.push_back("de");
  expected.push_back("end");
  ASSERT_EQ(bytes[kBlock - 1], '\r');
  ASSERT_EQ(bytes[kBlock], '\n');
  EXPECT_EQ(read_lines(bytes, 255), expected);
}

}  // namespace
}  // namespace torvex::testing
