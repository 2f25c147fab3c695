// A UTF-8 byte order mark in front of the files people write: dropped at the
// very start of the file, kept anywhere else.
#include "platform/text_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "support/trickle_file.h"

namespace torvex::testing {
namespace {

const std::string kMark = "\xEF\xBB\xBF";

std::string read_all(TextFile& file) {
  std::string text;
  for (int c = file.get(); c >= 0; c = file.get()) text += static_cast<char>(c);
  return text;
}

struct MarkCase {
  std::string bytes;
  std::string text;
};

const std::vector<MarkCase>& mark_cases() {
  static const std::vector<MarkCase> cases = {
      {kMark + "Boss,3:512/100\r\n", "Boss,3:512/100\n"},
      {kMark, ""},
      {kMark + kMark + "x", kMark + "x"},         // only the first one is the mark
      {"a\r\n" + kMark + "b", "a\n" + kMark + "b"},  // inside the file it is text
      {"\xEF\xBB" "x", "\xEF\xBB" "x"},           // not a whole mark
      {"\xEF\xBB", "\xEF\xBB"},
      {" " + kMark, " " + kMark},
      {kMark + "\x84\xE9", "\x84\xE9"},           // nothing after it is converted
  };
  return cases;
}

TEST(TextInput, ByteOrderMarkOnlyAtTheVeryStartIsDropped) {
  FakePlatform platform;
  TempDir dir;
  for (const MarkCase& c : mark_cases()) {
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

// Reads that give fewer bytes than the mark has still find it.
TEST(TextInput, ByteOrderMarkDroppedWhateverEachReadGives) {
  for (size_t per_read : {1u, 2u, 4u}) {
    for (const MarkCase& c : mark_cases()) {
      TextFile file(std::make_unique<TrickleFile>(c.bytes, per_read));
      file.pass_over_leading(kByteOrderMark);
      EXPECT_EQ(read_all(file), c.text) << c.bytes << " in reads of " << per_read;
      // Read again from the start, the mark is passed over again.
      ASSERT_TRUE(file.seek(0));
      EXPECT_EQ(read_all(file), c.text) << c.bytes << " read again in reads of " << per_read;
    }
  }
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
