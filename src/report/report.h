// The error reporter: every problem of every stage goes through
// report_problem, or report_fatal when it ends the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/problems.h"

namespace torvex {

struct RunServices;

// What becomes of the line a problem was reported on.
enum class LineFate {
  drop,    // skipped by the reporter, or rejected by the operator
  keep,    // go on with the line, unchanged or as the caller repairs it
  edited,  // the operator edited the edit buffer
};

struct ProblemArgs {
  Problem code = Problem::default_zone;
  long line_number = 0;                      // 0: no line
  std::optional<std::string_view> name = std::nullopt;    // file being read (editor title); flag of problems 41, 45
  std::optional<std::string_view> detail = std::nullopt;  // printed right after the message
  std::optional<std::string_view> echo_line = std::nullopt; // printed under the message
  int caret_column = 0;                      // from 1; 0 for no caret
  std::string* edit_buffer = nullptr;        // offered to the operator in query mode
  int edit_column = 0;                       // from 1
  int edit_limit = 0;                        // longest edit result
  int number = 0;                            // the figure in the message of problem 96 (converter's status)
};

// Reports a problem on the console and in the log and decides the line's fate.
LineFate report_problem(RunServices& ctx, const ProblemArgs& args);

// Reports a problem that ends the run: prints "Torvex aborted.", closes the
// log and throws FatalExit with the problem's code.
[[noreturn]] void report_fatal(RunServices& ctx, const ProblemArgs& args);

}  // namespace torvex
