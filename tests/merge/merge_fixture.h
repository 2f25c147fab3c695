// A pass-2 test bench: a run context on the fake platform working inside a
// temporary directory, with the list open for writing and the boss table
// allocated, so that merge_segments can run on segments the test writes.
#pragma once

#include <string>
#include <vector>

#include "report/log.h"
#include "list/list_checksum.h"
#include "run/run_context.h"
#include "merge/segment_merge.h"
#include "support/fake_platform.h"
#include "support/list_bytes.h"
#include "support/temp_dir.h"

namespace torvex::testing {

class MergeBench {
 public:
  MergeBench() : inside_(dir.path()) { reset(); }

  // A fresh context; the list file is opened anew.
  void reset() {
    platform.console.clear();
    ctx = std::make_unique<RunContext>(platform);
    allocate_boss_table(ctx->bosses, kMinBossCapacity);
    ctx->list.file = TextFile::open(platform, "LIST.TXT", OpenMode::write_read);
    ctx->list.checksum.start(*ctx->list.file);
    ctx->list.phone_file_name = "LIST.FON";  // as the head names it
  }
  // Adds a segment of the given format holding text.
  void segment(const std::string& name, const std::string& text, int16_t format) {
    dir.write(name, text);
    ctx->merge.segment_formats[ctx->settings.segment_list.size()] = format;
    ctx->settings.segment_list.push_back(name);
  }
  // Enters a boss with a status into the (sorted) boss table.
  void boss(uint16_t zone, uint16_t net, uint16_t node, uint8_t status) {
    add_boss(*ctx, ctx->bosses, zone, net, node);
    ctx->bosses.records[static_cast<size_t>(ctx->bosses.count - 1)].status = status;
    sort_boss_order(ctx->bosses, 0, ctx->bosses.count);
  }
  // Runs pass 2 and gives the list's bytes.
  std::string merge() {
    PassTwo pass{ctx->merge, ctx->list, ctx->bosses, ctx->validate};
    merge_segments(*ctx, pass);
    ctx->list.file->close();
    return dir.read("LIST.TXT");
  }
  // The CRC of bytes as the list checksum folds them, computed bit by bit.
  static uint16_t crc_of(const std::string& bytes) { return bitwise_crc(bytes); }

  FakePlatform platform;
  TempDir dir;
  std::unique_ptr<RunContext> ctx;

 private:
  ScopedWorkingDirectory inside_;
};


}  // namespace torvex::testing
