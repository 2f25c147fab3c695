#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_platform.h"
#include "support/list_bytes.h"
#include "support/temp_dir.h"
#include "support/trickle_file.h"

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
  std::string bytes(TextFile::kBlockSize - 1, 'x');
  bytes += "\r\nend";
  dir.write("f", bytes);
  auto file = TextFile::open(platform, dir.file("f"), OpenMode::read);
  std::string text = read_all(*file);
  EXPECT_EQ(text, std::string(TextFile::kBlockSize - 1, 'x') + "\nend");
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
  const std::string block(TextFile::kBlockSize - 1, 'x');  // the next byte is the last of the first block
  std::vector<std::string> cases = {
      "a\r\nb\r\n",         "a\rb",  "a\r", "ab\x1A" "cd", "\x1A", "x\r\r\n", "\tone\ttwo\r\n\n",
      block + "\r\nend",     // a pair split between two blocks
      block + "\rend",        // a lone carriage return at the end of a block
      block + "\r",           // ... and of the file
      block + "y\x1Az",       // Ctrl-Z first in the second block
  };
  // Printable runs are passed over up to sixty-four bytes at a time: a
  // control character (a stop or not) at every place of the first steps, and
  // bytes above 127 that are no control characters.
  for (size_t before = 0; before <= 136; ++before) {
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

// Reads of one, two or three bytes give the text whole reads give, through
// every way of reading it.
TEST(TextFile, ReadsOfAnySizeGiveTheSameText) {
  const std::vector<std::string> cases = {
      "a\r\nb\r\n", "a\rb", "a\r", "ab\x1A" "cd", "\x1A", "x\r\r\n", "\tone\ttwo\r\n\n",
      "Boss,2:280/1\r\n,1,Sys,Town,Jo_Doe,-Unpublished-,300\r\n;E x\x01y\r\n\0z\r\n\xE9\x7f\r\n\x1A;rest",
  };
  FakePlatform platform;
  TempDir dir;
  for (const std::string& bytes : cases) {
    dir.write("f", bytes);
    std::string expected = read_all(*TextFile::open(platform, dir.file("f"), OpenMode::read));
    for (size_t per_read : {1u, 2u, 3u}) {
      SCOPED_TRACE(per_read);
      TextFile by_character(std::make_unique<TrickleFile>(bytes, per_read));
      EXPECT_EQ(read_all(by_character), expected) << bytes;
      TextFile in_runs(std::make_unique<TrickleFile>(bytes, per_read));
      EXPECT_EQ(read_in_runs(in_runs, 2, character_set("\n\t\r")), expected) << bytes;
      // Lines taken whole from the block where they can be, the rest in runs.
      TextFile by_line(std::make_unique<TrickleFile>(bytes, per_read));
      std::string text;
      for (;;) {
        if (std::optional<std::string_view> plain = by_line.take_plain_line(40)) {
          text.append(*plain).push_back('\n');
          continue;
        }
        const int c = by_line.read_run(&text, 40, character_set("\n"));
        if (c == '\n') text.push_back('\n');
        if (c == -1) break;
      }
      EXPECT_EQ(text, expected) << bytes;
    }
  }
}

// The reads of at most piece characters that a line-by-line comparison
// takes, each with its line feed when one ended it.
std::vector<std::string> piece_reads(TextFile& file, size_t piece) {
  std::vector<std::string> reads;
  for (;;) {
    std::string text;
    if (file.read_run(&text, piece, character_set("\n")) == '\n') text += '\n';
    if (text.empty()) return reads;
    reads.push_back(text);
  }
}

// Lines of four bytes that fill the first read block exactly.
std::string one_block_of_lines() {
  std::string bytes;
  while (bytes.size() < TextFile::kBlockSize) bytes += "ab\r\n";
  return bytes;
}

TEST(TextFile, PassingEqualLinesLeavesTheReadsLineByLineComparisonGives) {
  const std::string block = one_block_of_lines();
  const size_t block_lines = TextFile::kBlockSize / 4;
  const std::string straddle = block.substr(4) + "xyz\r\n";  // its line crosses into the second block
  struct Case {
    std::string a;
    std::string b;
    size_t passed;  // lines passed over in one call with piece characters a read and no limit
    size_t piece = 6;
  };
  std::vector<Case> cases = {
      {"one\r\ntwo\r\nsix\r\n", "one\r\ntwo\r\nsix\r\n", 3},
      {"one\r\ntwo\r\nsix\r\n", "one\r\ntwo\r\nten\r\n", 2},
      {"one\r\ntwo\r\n", "one\ntwo\n", 0},              // equal reads, other bytes: left to the reader
      {"a\rb\r\nc\r\n", "a\rb\r\nc\r\n", 2},              // a lone carriage return is a character
      {"one\r\nt\x1Awo\r\n", "one\r\nt\x1Awo\r\n", 1},    // the end-of-file mark stops the pass
      {"one\r\n\x1A" "after\r\n", "one\r\n\x1A" "other\r\n", 1},
      {"12345\nab\n", "12345\nab\n", 2},                  // five characters and the line feed: one read
      {"1234\r\nab\n", "1234\r\nab\n", 2},
      {"123456\nab\n", "123456\nab\n", 0},                // two reads: left to the reader
      {"123456789\nab\n", "123456789\nab\n", 0},
      {"one\r\ntwo", "one\r\ntwo", 1},                    // a last line without line feed
      {"", "", 0},
      {block + "cd\r\nef\r\n", block + "cd\r\nef\r\n", block_lines + 2},  // on into the next blocks
      {block + "cd\r\nef\r\n", block + "ce\r\nef\r\n", block_lines},
      {straddle + "ef\r\n", straddle + "ef\r\n", block_lines - 1},  // the line across the blocks: left to the reader
      {"one\r\n" + block, "one\n" + block, 0},            // blocks of the two files not in step
  };
  // Lines of four bytes compared many bytes a step: a difference, a Ctrl-Z in
  // both and a line too long for one read at every place of the first steps.
  const std::string lines = [] {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "ab\r\n";
    return text + "tail\r\n";
  }();
  for (size_t at = 0; at < 48; ++at) {
    std::string other = lines;
    other[at] = 'X';
    cases.push_back({lines, other, at / 4});
    std::string stopped = lines;
    stopped[at] = '\x1A';
    cases.push_back({stopped, stopped, at / 4});
    const std::string too_long = lines.substr(0, at / 4 * 4) + "1234567\r\n" + lines;
    cases.push_back({too_long, too_long, at / 4});
  }
  // With reads longer than 63 characters, whole steps of sixty-four bytes are
  // taken at once: a difference, a Ctrl-Z and a line too long for one read at
  // every place of the first steps and across their edges, lines that reach
  // over a step, and a step without a line feed.
  const std::string long_lines = [] {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "ab\r\n";
    return text + "tail\r\n";
  }();
  for (size_t at = 0; at < 200; ++at) {
    std::string other = long_lines;
    other[at] = 'X';
    cases.push_back({long_lines, other, at / 4, 64});
    std::string stopped = long_lines;
    stopped[at] = '\x1A';
    cases.push_back({stopped, stopped, at / 4, 64});
    cases.push_back({long_lines, other, at / 4, 1023});
    cases.push_back({stopped, stopped, at / 4, 1023});
    const std::string too_long = long_lines.substr(0, at / 4 * 4) + std::string(63, 'z') + "\r\n" + long_lines;  // 64 bytes before the line feed
    cases.push_back({too_long, too_long, at / 4, 64});
    const std::string fits = long_lines.substr(0, at / 4 * 4) + std::string(62, 'z') + "\r\n" + long_lines;  // 63 bytes: still passed
    cases.push_back({fits, fits, at / 4 + 52, 64});
  }
  const std::string wide = std::string(100, 'w') + "\r\n" + long_lines;
  cases.push_back({wide, wide, 52, 1023});
  // Reads of 1023 characters: a line one byte short of a whole read passes,
  // a line of a whole read does not, starting at every place of a step.
  for (size_t shift = 0; shift < 64; ++shift) {
    const std::string front = std::string(shift, 'q') + "\r\n";
    const std::string fits = front + std::string(1021, 'z') + "\r\n" + long_lines;
    cases.push_back({fits, fits, 2 + 51, 1023});
    const std::string too_long = front + std::string(1022, 'z') + "\r\n" + long_lines;
    cases.push_back({too_long, too_long, 1, 1023});
  }
  FakePlatform platform;
  TempDir dir;
  for (const Case& c : cases) {
    dir.write("a", c.a);
    dir.write("b", c.b);
    const std::vector<std::string> reads_a = piece_reads(*TextFile::open(platform, dir.file("a"), OpenMode::read), c.piece);
    const std::vector<std::string> reads_b = piece_reads(*TextFile::open(platform, dir.file("b"), OpenMode::read), c.piece);
    size_t equal_reads = 0;
    while (equal_reads < std::min(reads_a.size(), reads_b.size()) && reads_a[equal_reads] == reads_b[equal_reads]) {
      ++equal_reads;
    }
    for (size_t most : {size_t{1}, size_t{20}, size_t{100000}}) {
      auto a = TextFile::open(platform, dir.file("a"), OpenMode::read);
      auto b = TextFile::open(platform, dir.file("b"), OpenMode::read);
      const size_t passed = TextFile::pass_equal_lines(*a, *b, c.piece, most);
      EXPECT_EQ(passed, std::min(c.passed, most)) << c.a.substr(0, 20);
      ASSERT_LE(passed, equal_reads);
      EXPECT_EQ(piece_reads(*a, c.piece), std::vector<std::string>(reads_a.begin() + static_cast<long>(passed), reads_a.end()));
      EXPECT_EQ(piece_reads(*b, c.piece), std::vector<std::string>(reads_b.begin() + static_cast<long>(passed), reads_b.end()));
    }
    // Passing and reading in turn, as the difference file does, finds the
    // same equal lines as reading alone.
    auto a = TextFile::open(platform, dir.file("a"), OpenMode::read);
    auto b = TextFile::open(platform, dir.file("b"), OpenMode::read);
    size_t found = 0;
    for (;;) {
      found += TextFile::pass_equal_lines(*a, *b, c.piece, 100000);
      std::string line_a;
      std::string line_b;
      if (a->read_run(&line_a, c.piece, character_set("\n")) == '\n') line_a += '\n';
      if (b->read_run(&line_b, c.piece, character_set("\n")) == '\n') line_b += '\n';
      if (line_a.empty() || line_b.empty() || line_a != line_b) break;
      ++found;
    }
    EXPECT_EQ(found, equal_reads) << c.a.substr(0, 20);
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

// Each line feed becomes CR LF wherever it stands: texts of every length
// around the sixteen-byte copy steps, with no line feed, one at each place,
// one at each place and one last, and nothing but line feeds; one after the
// other, so that they begin at every kind of place in the write block.
TEST(TextFile, WritingTurnsEveryLineFeedIntoAPairAtEveryPlace) {
  FakePlatform platform;
  TempDir dir;
  for (size_t length = 0; length <= 50; ++length) {
    std::vector<std::string> texts;
    std::string plain;
    for (size_t i = 0; i < length; ++i) plain += static_cast<char>('a' + i % 26);
    texts.push_back(plain);
    texts.push_back(std::string(length, '\n'));
    for (size_t at = 0; at < length; ++at) {
      std::string one = plain;
      one[at] = '\n';
      texts.push_back(one);
      one.back() = '\n';
      texts.push_back(one);
    }
    auto file = TextFile::open(platform, dir.file("out"), OpenMode::write);
    ASSERT_TRUE(file);
    std::string expected;
    for (const std::string& text : texts) {
      file->write(text);
      file->write("|");
      expected += to_crlf(text) + "|";
      ASSERT_EQ(file->tell(), static_cast<int64_t>(expected.size())) << length;
    }
    EXPECT_TRUE(file->close());
    ASSERT_EQ(dir.read("out"), expected) << length;
  }
}

// Texts larger than the write block, text and raw, are written out in
// pieces with nothing lost: one of line feeds alone (each becomes two
// bytes), a long line, and raw bytes after them.
TEST(TextFile, WritesLargerThanTheBlockGoOutWhole) {
  FakePlatform platform;
  TempDir dir;
  auto file = TextFile::open(platform, dir.file("out"), OpenMode::write);
  ASSERT_TRUE(file);
  const std::string feeds(TextFile::kBlockSize + 3000, '\n');
  const std::string line = std::string(2 * TextFile::kBlockSize + 17, 'x') + "\n";
  const std::string raw(TextFile::kBlockSize + 5, '\n');
  file->write(feeds);
  file->write(line);
  file->write_raw(raw);
  EXPECT_TRUE(file->close());
  EXPECT_EQ(dir.read("out"), to_crlf(feeds) + to_crlf(line) + raw);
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
