// What every stage of a run may use: the platform, the settings, the log,
// the operator's editing state and the collector of the segment reports. The
// stages take this instead of the whole run context; the state of a single
// stage is handed to it on its own.
#pragma once

#include "base/settings.h"
#include "platform/platform.h"
#include "report/log.h"
#include "report/operator.h"
#include "report/segment_reports.h"

namespace torvex {

// What this run has put under its final names so far.
struct PublishedFiles {
  bool list = false;
  bool difference_file = false;
};

struct RunServices {
  explicit RunServices(Platform& p) : platform(p) {}
  RunServices(const RunServices&) = delete;
  RunServices& operator=(const RunServices&) = delete;

  Platform& platform;
  Settings settings;
  LogState log;
  OperatorState operator_state;
  SegmentReports reports;
  PublishedFiles published;
};

}  // namespace torvex
