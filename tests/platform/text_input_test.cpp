// A UTF-8 byte order mark in front of the files people write: dropped at the
// very start of the file, kept anywhere else.
#include "platform/text_input.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

const std::string kMark = "\xEF\xBB\xBF";

std::string read_all(TextFile& file) {
  std::string text;
  for (int c = file.get(); c >= 0; c = file.get()) text += static_cast<char>(c);
  return text;
}

TEST(TextInput, ByteOrderMarkOnlyAtTheVeryStartIsDropped) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {kMark + "Boss,3:512/100\r\n", "Boss,3:512/100\n"},
      {kMark, ""},
      {kMark + kMark + "x", kMark + "x"},         // only the first one is the mark
      {"a\r\n" + kMark + "b", "a\n" + kMark + "b"},  // inside the file it is text
      {"\xEF\xBB" "x", "\xEF\xBB" "x"},           // not a whole mark
      {"\xEF\xBB", "\xEF\xBB"},
      {" " + kMark, " " + kMark},
      {kMark + "\x84\xE9", "\x84\xE9"},           // nothing after it is converted
  };
  FakePlatform platform;
  TempDir dir;
  for (const Case& c : cases) {
    dir.write("f", c.bytes);
    auto input = open_text_input(platform, dir.file("f"));
    ASSERT_TRUE(input);
    EXPECT_EQ(read_all(*input), c.text) << c.bytes;
    // Files that are not written by people's editors keep every byte.
    auto plain = TextFile::open(platform, dir.file("f"), OpenMode::read);
    std::string expected_plain;
    for (char ch : c.bytes) {
      if (ch != '\r') expected_plain += ch;
    }
    EXPECT_EQ(read_all(*plain), expected_plain) << c.bytes;
  }
  EXPECT_FALSE(open_text_input(platform, dir.file("missing")));
}

TEST(TextInput, ReadingAgainFromTheStartDropsTheMarkAgain) {
  FakePlatform platform;
  TempDir dir;
  dir.write("f", kMark + "one\r\ntwo\r\n");
  auto input = open_text_input(platform, dir.file("f"));
  EXPECT_EQ(read_all(*input), "one\ntwo\n");
  ASSERT_TRUE(input->seek(0));
  EXPECT_EQ(input->get(), 'o');
  ASSERT_TRUE(input->seek(8));  // positions stay byte offsets on disk
  EXPECT_EQ(read_all(*input), "two\n");
}

}  // namespace
}  // namespace torvex::testing
