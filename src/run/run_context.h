// One run of the program is one context, handed to every stage. Nothing
// lives outside it, so a test can run the whole program twice in one process.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "config/settings.h"
#include "platform/platform.h"
#include "report/log.h"
#include "report/operator.h"
#include "run/list_writer.h"
#include "run/segment_merge.h"
#include "scan/boss_table.h"
#include "validate/flags_field.h"
#include "validate/point_line.h"

namespace torvex {

struct RunContext {
  explicit RunContext(Platform& p) : platform(p) {}

  Platform& platform;
  Settings settings;
  LogState log;
  OperatorState operator_state;
  BossTable bosses;
  ListState list;
  ValidateState validate;
  MergeState merge;
  FlagWorkspace flag_workspace;

  int64_t start_time = 0;
  // Format code of each segment list entry, stored by pass 1 for pass 2.
  std::array<int16_t, kMaxSegments> segment_formats{};
  int32_t points_read = 0;
  // Held from the settings on to the end of the run.
  std::unique_ptr<DirectoryLock> output_directory_lock;
};

}  // namespace torvex
