// One run of the program is one context: the services every stage uses and
// the state each stage keeps. Nothing lives outside it, so a test can run the
// whole program twice in one process.
#pragma once

#include <cstdint>
#include <memory>

#include "list/list_writer.h"
#include "merge/segment_merge.h"
#include "report/run_services.h"
#include "scan/boss_table.h"
#include "validate/point_line.h"

namespace torvex {

struct RunContext : RunServices {
  explicit RunContext(Platform& p) : RunServices(p) {}

  BossTable bosses;
  ListState list;
  ValidateState validate;
  MergeState merge;

  int64_t start_time = 0;
  // Held from the settings on to the end of the run.
  std::unique_ptr<DirectoryLock> output_directory_lock;
};

}  // namespace torvex
