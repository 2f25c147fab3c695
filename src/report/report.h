// The error reporter: every problem of every stage goes through report_problem.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvex {

struct RunServices;

// Answers of report_problem.
constexpr int kDropLine = -1;    // skipped by the reporter, or rejected by the operator
constexpr int kKeepLine = 0;     // go on with the line, unchanged or as the caller repairs it
constexpr int kLineEdited = 1;   // the operator edited the edit buffer

struct ProblemArgs {
  int code = 0;
  long line_number = 0;                      // 0: no line
  std::optional<std::string_view> name = std::nullopt;    // file being read (editor title); flag of codes 41, 45
  std::optional<std::string_view> detail = std::nullopt;  // printed right after the message
  std::optional<std::string_view> echo_line = std::nullopt; // printed under the message
  int caret_column = 0;                      // from 1; 0 for no caret
  std::string* edit_buffer = nullptr;        // offered to the operator in query mode
  int edit_column = 0;                       // from 1
  int edit_limit = 0;                        // longest edit result; for code 96 the converter's status
  bool fatal = false;
};

// Reports a problem on the console and in the log and decides the line's fate.
// A fatal report prints "Torvex aborted.", closes the log and throws FatalExit.
int report_problem(RunServices& ctx, const ProblemArgs& args);

}  // namespace torvex
