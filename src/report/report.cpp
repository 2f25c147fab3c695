#include "report/report.h"

#include <charconv>

#include "base/fatal.h"
#include "report/log.h"
#include "report/operator.h"
#include "report/problems.h"
#include "report/run_services.h"
#include "report/segment_reports.h"

namespace torvex {
namespace {

// Prints the message, its echo line and caret, and waits for the operator
// when the problem asks for it. Gives the message for the editor's prompt.
std::string show_problem(RunServices& ctx, const ProblemArgs& args) {
  std::string text;
  if (args.line_number > 0) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, args.line_number).ptr;
    text.append("Line number ").append(digits, static_cast<size_t>(end - digits)).append(" : ");
  }
  text += problem_text(ctx.settings, args.code, args.name, args.detail, args.number);

  // The lines are put together in one buffer kept for the run.
  std::string& line = ctx.log.report_line;
  line.assign(text);
  if (args.detail) line += *args.detail;
  line += '\n';
  log_message(ctx, line, kLevelProblem);

  if (args.line_number > 0 && args.echo_line) {
    line.assign(*args.echo_line).push_back('\n');
    log_message(ctx, line, kLevelProblem);
    if (args.caret_column > 0) {
      line.assign(static_cast<size_t>(args.caret_column - 1), ' ').append("^\n");
      log_message(ctx, line, kLevelInfo);
    }
  }

  if (ctx.settings.abort_pause && problem_row(args.code).abort_pause) {
    ctx.platform.console_write("Press any key to abort.\n");
    wait_for_key(ctx, 100);
  }
  return text;
}

// Offers the line to the operator in the editor and logs the answer.
LineFate ask_operator(RunServices& ctx, const ProblemArgs& args, const std::string& text) {
  std::string prompt = text;
  if (args.detail) prompt += *args.detail;
  EditResult answer = edit_line(ctx, args.name, *args.edit_buffer, prompt, args.edit_column - 1, args.edit_limit);
  switch (answer) {
    case EditResult::rejected:
      log_message(ctx, "Line rejected by operator\n", kLevelInfo);
      return LineFate::drop;
    case EditResult::accepted:
      log_message(ctx, "Line accepted by operator\n", kLevelInfo);
      return LineFate::keep;
    case EditResult::edited:
      break;
  }
  log_message(ctx, "Line edited: " + *args.edit_buffer + "\n", kLevelInfo);
  return LineFate::edited;
}

// The line's fate when no operator edits it.
LineFate unattended_fate(RunServices& ctx, const ProblemArgs& args) {
  if (problem_skips_line(ctx.settings, args.code)) {
    log_message(ctx, "Offending line skipped\n", kLevelProblem);
    return LineFate::drop;
  }
  return LineFate::keep;
}

}  // namespace

void report_fatal(RunServices& ctx, const ProblemArgs& args) {
  show_problem(ctx, args);
  log_message(ctx, "Torvex aborted.\n", kLevelProblem);
  close_log_file(ctx);
  throw FatalExit{problem_code(args.code)};
}

LineFate report_problem(RunServices& ctx, const ProblemArgs& args) {
  std::string text = show_problem(ctx, args);
  collect_problem(ctx, args, text + std::string(args.detail.value_or("")));

  bool asked = ctx.settings.query_mode && args.edit_buffer != nullptr && args.edit_limit > 0;
  LineFate fate = asked ? ask_operator(ctx, args, text) : unattended_fate(ctx, args);
  settle_problem(ctx, args, fate, asked);
  return fate;
}

}  // namespace torvex
