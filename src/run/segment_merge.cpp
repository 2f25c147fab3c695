/*
 * Defines merge_segments for a bare RunContext with an empty body.
 */
#include "run/segment_merge.h"

#include "run/run_context.h"

namespace torvex {

void merge_segments(RunContext&) {}

}  // namespace torvex
