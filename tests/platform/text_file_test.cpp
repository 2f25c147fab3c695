#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

std::string read_all(TextFile& file) {
  std::string text;
  for (int c = file.get(); c >= 0; c = file.get()) text += static_cast<char>(c);
  return text;
}

TEST(TextFile, ReadingDropsCarriageReturnOfPairsAndStopsAtCtrlZ) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb", "a\rb"},           // a lone carriage return stays
      {"a\r", "a\r"},
      {"ab\x1A" "cd", "ab"},
      {"\x1A", ""},
      {"x\r\r\n", "x\r\n"},
  };
  FakePlatform platform;
  TempDir dir;
  for (const Case& c : cases) {
    dir.write("f", c.bytes);
    auto file = TextFile::open(platform, dir.file("f"), OpenMode::read);
    ASSERT_TRUE(file);
    EXPECT_EQ(read_all(*file), c.text) << c.bytes;
  }
}

TEST(TextFile, CarriageReturnPairSplitAcrossReadBlocks) {
  FakePlatform platform;
  TempDir dir;
  std::string bytes(64 * 1024 - 1, 'x');
  bytes += "\r\nend";
  dir.write("f", bytes);
  auto file = TextFile::open(platform, dir.file("f"), OpenMode::read);
  std::string text = read_all(*file);
  EXPECT_EQ(text, std::string(64 * 1024 - 1, 'x') + "\nend");
}

// Reads through read_run: each stop character is put back into the text.
std::string read_in_runs(TextFile& file, size_t max, const CharacterSet& stops) {
  std::string text;
  for (;;) {
    int c = file.read_run(&text, max, stops);
    if (c == kRunFull) continue;
    if (c < 0) return text;
    text += static_cast<char>(c);
  }
}

TEST(TextFile, RunsGiveWhatSingleCharactersGive) {
  const std::string block(64 * 1024 - 1, 'x');  // the next byte is the last of the first block
  std::vector<std::string> cases = {
      "a\r\nb\r\n",         "a\rb",  "a\r", "ab\x1A" "cd", "\x1A", "x\r\r\n", "\tone\ttwo\r\n\n",
      block + "\r\nend",     // a pair split between two blocks
      block + "\rend",        // a lone carriage return at the end of a block
      block + "\r",           // ... and of the file
      block + "y\x1Az",       // Ctrl-Z first in the second block
  };
  // Printable runs are passed over eight bytes at a time: a control
  // character (a stop or not) at every place of the first words, and bytes
  // above 127 that are no control characters.
  for (size_t before = 0; before <= 17; ++before) {
    for (std::string_view control : {std::string_view("\r\n"), std::string_view("\r"), std::string_view("\t"),
                                     std::string_view("\x1A"), std::string_view("\0", 1),
                                     std::string_view("\x01\x1F")}) {
      cases.push_back(std::string(before, 'p') + std::string(control) + "\xE9\xFF\x80 tail, more\r\n");
    }
  }
  const CharacterSet stop_sets[] = {CharacterSet{}, character_set("\n"), character_set("\n\t\r"),
                                    character_set(", ")};
  FakePlatform platform;
  TempDir dir;
  for (const std::string& bytes : cases) {
    dir.write("f", bytes);
    std::string expected = read_all(*TextFile::open(platform, dir.file("f"), OpenMode::read));
    for (const CharacterSet& stops : stop_sets) {
      for (size_t max : {size_t{1}, size_t{3}, std::string::npos}) {
        auto file = TextFile::open(platform, dir.file("f"), OpenMode::read);
        EXPECT_EQ(read_in_runs(*file, max, stops), expected) << bytes.substr(0, 20) << " max " << max;
      }
    }
  }
}

TEST(TextFile, FullRunLeavesTheNextCharacterAndSeekBackInsideTheBlockReadsAgain) {
  FakePlatform platform;
  TempDir dir;
  dir.write("f", "abc\r\nde\x1A");
  auto file = TextFile::open(platform, dir.file("f"), OpenMode::read);
  std::string text;
  EXPECT_EQ(file->read_run(&text, 2, character_set("\n")), kRunFull);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(file->get(), 'c');
  EXPECT_EQ(file->read_run(nullptr, 0, character_set("\n")), '\n');
  EXPECT_EQ(file->tell(), 5);
  EXPECT_EQ(read_all(*file), "de");
  ASSERT_TRUE(file->seek(1));
  EXPECT_EQ(read_all(*file), "bc\nde");
}

TEST(TextFile, WriteAfterReadingWritesAtThePositionSought) {
  FakePlatform platform;
  TempDir dir;
  auto file = TextFile::open(platform, dir.file("out"), OpenMode::write_read);
  ASSERT_TRUE(file);
  file->write("ab\ncd\n");
  ASSERT_TRUE(file->seek(0));
  EXPECT_EQ(read_all(*file), "ab\ncd\n");
  ASSERT_TRUE(file->seek(4));  // inside the block just read
  file->write("XY");
  EXPECT_TRUE(file->close());
  EXPECT_EQ(dir.read("out"), "ab\r\nXY\r\n");
}

TEST(TextFile, WritingTurnsLineFeedsIntoPairsAndPositionsAreByteOffsets) {
  FakePlatform platform;
  TempDir dir;
  auto file = TextFile::open(platform, dir.file("out"), OpenMode::write_read);
  ASSERT_TRUE(file);
  file->write("ab\n");
  EXPECT_EQ(file->tell(), 4);
  int64_t mark = file->tell();
  file->write("00000\n");
  file->write_raw("\x1A");
  ASSERT_TRUE(file->seek(mark));
  file->write("12345");
  EXPECT_TRUE(file->close());
  EXPECT_EQ(dir.read("out"), "ab\r\n12345\r\n\x1A");
}

TEST(TextFile, SeekBackAndReadAgain) {
  FakePlatform platform;
  TempDir dir;
  dir.write("f", "one\r\ntwo\r\n");
  auto file = TextFile::open(platform, dir.file("f"), OpenMode::read);
  for (int i = 0; i < 4; ++i) file->get();
  int64_t second_line = file->tell();
  EXPECT_EQ(second_line, 5);
  EXPECT_EQ(read_all(*file), "two\n");
  ASSERT_TRUE(file->seek(second_line));
  EXPECT_EQ(read_all(*file), "two\n");
}

TEST(TextFile, FailedWriteIsReportedByClose) {
  FakePlatform platform;
  TempDir dir;
  platform.fail_writes_suffix = "full";
  platform.fail_writes_after = 3;
  auto file = TextFile::open(platform, dir.file("disk.full"), OpenMode::write);
  ASSERT_TRUE(file);
  file->write("more than three bytes\n");
  EXPECT_FALSE(file->close());
  EXPECT_TRUE(file->failed());
}

TEST(TextFile, DirectoryCannotBeOpened) {
  FakePlatform platform;
  TempDir dir;
  EXPECT_EQ(TextFile::open(platform, dir.path().string(), OpenMode::read), nullptr);
  EXPECT_EQ(TextFile::open(platform, dir.file("missing"), OpenMode::read), nullptr);
}

}  // namespace
}  // namespace torvex::testing
