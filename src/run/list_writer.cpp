/*
 * Defines the list's head and tail steps as empty functions.
 */
#include "run/list_writer.h"

#include "run/run_context.h"

namespace torvex {

void write_list_head(RunContext&) {}

void write_list_tail(RunContext&) {}

}  // namespace torvex
