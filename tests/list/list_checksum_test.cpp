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
  uint16_t crc = write_list_text(";S\n", *file, 0);
  EXPECT_EQ(crc, 57982);
  crc = write_list_text("no line end", *file, crc);
  crc = write_list_text(",1,Sys,Town,Joe_Doe,-Unpublished-,300\n", *file, crc);
  file->close();
  std::string bytes = dir.read("list");
  EXPECT_EQ(bytes, ";S\r\nno line end,1,Sys,Town,Joe_Doe,-Unpublished-,300\r\n");
  EXPECT_EQ(crc, bitwise_crc(bytes));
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
      const uint16_t crc = write_list_text(text, *file, 0);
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

// The bytes of each line are folded as they stand in the write block: lines
// on both sides of a block written out, and one line longer than a block.
TEST(ListChecksum, WriteListTextCountsEveryByteAcrossWriteBlocks) {
  FakePlatform platform;
  TempDir dir;
  auto file = TextFile::open(platform, dir.file("list"), OpenMode::write);
  uint16_t crc = 0;
  const size_t lines = 2 * TextFile::kBlockSize / 45;  // two blocks and more
  for (size_t i = 0; i < lines; ++i) crc = write_list_text(",1,System,Town,Joe_Doe,-Unpublished-,300,XA\n", *file, crc);
  crc = write_list_text(std::string(TextFile::kBlockSize + 4500, 'y') + "\n", *file, crc);
  crc = write_list_text(";\n", *file, crc);
  file->close();
  const std::string bytes = dir.read("list");
  ASSERT_EQ(bytes.size(), lines * 45 + (TextFile::kBlockSize + 4502) + 3);
  EXPECT_EQ(crc, bitwise_crc(bytes));
}

}  // namespace
}  // namespace torvex::testing
