#include "report/report.h"

#include "report/log.h"
#include "report/operator.h"
#include "report/problems.h"
#include "report/segment_reports.h"
#include "run/fatal.h"
#include "run/run_context.h"

namespace torvex {

int report_problem(RunContext& ctx, const ProblemArgs& args) {
  std::string text;
  if (args.line_number > 0) text = format_text("Line number %ld : ", args.line_number);
  text += problem_text(ctx.settings, args.code, args.name, args.detail, args.edit_limit);

  std::string line = text;
  if (args.detail) line += *args.detail;
  line += '\n';
  log_message(ctx, line, kLevelProblem);

  if (args.line_number > 0 && args.echo_line) {
    log_message(ctx, std::string(*args.echo_line) + "\n", kLevelProblem);
    if (args.caret_column > 0) {
      log_message(ctx, std::string(static_cast<size_t>(args.caret_column - 1), ' ') + "^\n", kLevelInfo);
    }
  }

  collect_problem(ctx, args, text + std::string(args.detail.value_or("")));

  if (ctx.settings.abort_pause && args.code >= 16 && args.code <= 20) {
    ctx.platform.console_write("Press any key to abort.\n");
    wait_for_key(ctx, 100);
  }

  if (args.fatal) {
    log_message(ctx, "Torvex aborted.\n", kLevelProblem);
    close_log_file(ctx);
    throw FatalExit{args.code};
  }

  if (ctx.settings.query_mode && args.edit_buffer != nullptr && args.edit_limit > 0) {
    std::string prompt = text;
    if (args.detail) prompt += *args.detail;
    int answer = edit_line(ctx, args.name, *args.edit_buffer, prompt, args.edit_column - 1, args.edit_limit);
    if (answer < 0) {
      log_message(ctx, "Line rejected by operator\n", kLevelInfo);
    } else if (answer == 0) {
      log_message(ctx, "Line accepted by operator\n", kLevelInfo);
    } else {
      log_message(ctx, "Line edited: " + *args.edit_buffer + "\n", kLevelInfo);
    }
    settle_problem(ctx, args, answer, true);
    return answer;
  }

  int answer = kKeepLine;
  if (problem_skips_line(ctx.settings, args.code)) {
    log_message(ctx, "Offending line skipped\n", kLevelProblem);
    answer = kDropLine;
  }
  settle_problem(ctx, args, answer, false);
  return answer;
}

}  // namespace torvex
