#include "list/list_checksum.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/list_bytes.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

TEST(ListChecksum, CheckValueOfCrc16Xmodem) {
  uint16_t crc = 0;
  for (char c : std::string("123456789")) crc = crc16_update(static_cast<uint8_t>(c), crc);
  EXPECT_EQ(crc, 0x31C3);
}

TEST(ListChecksum, TableMatchesBitwiseCrcForEveryByte) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string text(1, static_cast<char>(byte));
    text += "x";
    uint16_t crc = 0;
    for (unsigned char c : text) crc = crc16_update(c, crc);
    EXPECT_EQ(crc, bitwise_crc(text)) << byte;
  }
}

TEST(ListChecksum, WriteListTextCountsTheBytesOnDisk) {
  FakePlatform platform;
  TempDir dir;
  auto file = TextFile::open(platform, dir.file("list"), OpenMode::write);
  file->write("header line, not counted\n");
  ListChecksum checksum;
  checksum.start(*file);
  write_list_text(";S\n", *file);
  EXPECT_EQ(checksum.value(*file), 57982);
  EXPECT_EQ(checksum.value(*file), 57982);  // asked again, nothing is folded twice
  write_list_text("no line end", *file);
  write_list_text(",1,Sys,Town,Joe_Doe,-Unpublished-,300\n", *file);
  file->close();
  std::string bytes = dir.read("list");
  EXPECT_EQ(bytes, "header line, not counted\r\n;S\r\nno line end,1,Sys,Town,Joe_Doe,-Unpublished-,300\r\n");
  EXPECT_EQ(checksum.value(*file), bitwise_crc(std::string_view(bytes).substr(26)));
}

// Runs of every length up to five steps of sixteen bytes, of varied byte
// values (line feeds among them), alone and between line feeds so that the
// steps also start from a CRC other than 0: the CRC is the bitwise one of
// the bytes written.
TEST(ListChecksum, WriteListTextMatchesBitwiseCrcForRunsOfEveryLength) {
  FakePlatform platform;
  TempDir dir;
  for (const char* around : {"", "\n"}) {
    for (size_t length = 0; length <= 80; ++length) {
      std::string text = around;
      for (size_t i = 0; i < length; ++i) text += static_cast<char>((i * 37 + length * 11) % 256);
      text += around;
      auto file = TextFile::open(platform, dir.file("list"), OpenMode::write);
      ListChecksum checksum;
      checksum.start(*file);
      write_list_text(text, *file);
      const uint16_t crc = checksum.value(*file);
      file->close();
      const std::string bytes = dir.read("list");
      ASSERT_EQ(bytes, to_crlf(text)) << length;
      EXPECT_EQ(crc, bitwise_crc(bytes)) << length;
      EXPECT_EQ(crc16_of_bytes(bytes, 0), bitwise_crc(bytes)) << length;  // as the list is read back
    }
  }
}

// Long runs are folded sixteen bytes a step by carry-less multiplication
// where the processor has it, by tables elsewhere: both give the CRC of one
// byte at a time for every length around the block steps, from any CRC, at
// any alignment.
TEST(ListChecksum, BothFoldsMatchBitwiseCrcFromAnyStart) {
  std::string bytes;
  for (size_t i = 0; i < 400; ++i) bytes += static_cast<char>((i * 131 + i / 7) % 256);
  for (const uint16_t start : {uint16_t{0}, uint16_t{0x1D0F}, uint16_t{0xFFFF}}) {
    for (size_t offset : {0, 3}) {
      for (size_t length = 0; length + offset <= bytes.size(); ++length) {
        const std::string_view run = std::string_view(bytes).substr(offset, length);
        // One byte at a time (checked against the bitwise CRC above).
        uint16_t expected = start;
        for (unsigned char c : run) expected = crc16_update(c, expected);
        ASSERT_EQ(crc16_of_bytes(run, start), expected) << start << " " << offset << " " << length;
        ASSERT_EQ(crc16_by_table(run, start), expected) << start << " " << offset << " " << length;
      }
    }
  }
}

// The bytes are folded as they stand in the write block, when it is written
// out and when the value is asked for: lines on both sides of blocks
// written out, one line longer than a block, and the value asked for now
// and then in between.
TEST(ListChecksum, WriteListTextCountsEveryByteAcrossWriteBlocks) {
  FakePlatform platform;
  TempDir dir;
  auto file = TextFile::open(platform, dir.file("list"), OpenMode::write);
  ListChecksum checksum;
  checksum.start(*file);
  const size_t lines = 2 * TextFile::kBlockSize / 45;  // two blocks and more
  std::string written;
  for (size_t i = 0; i < lines; ++i) {
    write_list_text(",1,System,Town,Joe_Doe,-Unpublished-,300,XA\n", *file);
    written += ",1,System,Town,Joe_Doe,-Unpublished-,300,XA\r\n";
    if (i % 1000 == 999) {
      ASSERT_EQ(checksum.value(*file), bitwise_crc(written)) << i;
    }
  }
  write_list_text(std::string(TextFile::kBlockSize + 4500, 'y') + "\n", *file);
  write_list_text(";\n", *file);
  const uint16_t crc = checksum.value(*file);
  file->close();
  const std::string bytes = dir.read("list");
  ASSERT_EQ(bytes.size(), lines * 45 + (TextFile::kBlockSize + 4502) + 3);
  EXPECT_EQ(crc, bitwise_crc(bytes));
  EXPECT_EQ(checksum.value(*file), crc);  // the close wrote out nothing the checksum had not taken
}

// A boss taken out again: the list is sought back to a mark and the checksum
// set back to the value it gave there. The bytes written after the mark may
// still be held, or partly or wholly written out by then (more than a block
// after the mark); what follows is written over them, and the checksum is
// that of the bytes on disk up to the end.
TEST(ListChecksum, SetBackToAMarkCountsOnlyTheBytesKept) {
  struct Case {
    const char* what;
    size_t before;  // lines written before the mark
    size_t after;   // lines written after it, then taken out
    size_t then;    // lines written over them
  };
  const size_t block_lines = TextFile::kBlockSize / 45;
  const Case cases[] = {
      {"mark at the start, nothing after it", 0, 0, 3},
      {"all held", 10, 2, 1},
      {"more written over than taken out", 10, 2, 30},
      {"block written out after the mark", 10, block_lines + 5, 4},
      {"block written out before the mark", block_lines + 5, 3, 2},
      {"blocks on both sides", block_lines * 2 + 7, block_lines + 9, block_lines + 1},
      {"nothing written after the set-back", 40, 5, 0},
  };
  const std::string line = ",1,System,Town,Joe_Doe,-Unpublished-,300,XA\n";
  const std::string other = ";E some comment line, taken out with its boss\n";
  for (const Case& c : cases) {
    FakePlatform platform;
    TempDir dir;
    auto file = TextFile::open(platform, dir.file("list"), OpenMode::write_read);
    ListChecksum checksum;
    checksum.start(*file);
    for (size_t i = 0; i < c.before; ++i) write_list_text(line, *file);
    const int64_t mark = file->tell();
    const uint16_t at_mark = checksum.value(*file);
    write_list_text(";\n", *file);
    for (size_t i = 0; i < c.after; ++i) write_list_text(other, *file);
    ASSERT_TRUE(file->seek(mark)) << c.what;
    checksum.set_back(mark, at_mark);
    for (size_t i = 0; i < c.then; ++i) write_list_text(line, *file);
    const uint16_t crc = checksum.value(*file);
    ASSERT_TRUE(file->truncate(file->tell())) << c.what;
    file->close();
    const std::string bytes = dir.read("list");
    std::string kept;
    for (size_t i = 0; i < c.before + c.then; ++i) kept += line;
    ASSERT_EQ(bytes, to_crlf(kept)) << c.what;
    EXPECT_EQ(crc, bitwise_crc(bytes)) << c.what;
  }
}

}  // namespace
}  // namespace torvex::testing
