/*
 * Feeds the configuration file to the option parser line by line, and prints the usage text. The
 * lines go through the same apply_option as the command line arguments, so both take the same
 * items. Settings changed by the lines before a failing one stay changed.
 */
#include "config/config_file.h"

#include "config/options.h"
#include "files/name_case.h"
#include "platform/text_file.h"
#include "platform/text_input.h"
#include "report/run_services.h"
#include "base/cut_line_reader.h"

namespace torvex {

std::optional<OptionFailure> load_config_file(RunServices& ctx, std::string& line_buffer, size_t size) {
  line_buffer.clear();
  // The file is optional: missing or unreadable means no configuration.
  std::string path = find_name_ignoring_case(ctx.platform, kConfigFileName);
  std::unique_ptr<TextFile> file = open_text_input(ctx.platform, path);
  if (!file) return std::nullopt;
  ctx.platform.console_write("Reading config file.\n");
  // Counted in a full int so that a long file cannot turn a line number negative.
  int line_number = 0;
  while (read_cut_line(line_buffer, size, *file)) {
    // Counted before the line is applied, so the first line is number 1 and comment lines count as
    // well.
    ++line_number;
    OptionResult result = apply_option(ctx, line_buffer);
    if (result != OptionResult::applied) {
      file->close();
      return OptionFailure{result, line_number};
    }
  }
  file->close();
  // Reached when every line was applied; the return inside the loop skips it, so a failing line is
  // still in the buffer.
  line_buffer.clear();
  return std::nullopt;
}

void show_usage(RunServices& ctx) {
  static constexpr const char* kUsageTexts[] = {
      "\n",
      "\nTORVEX [-a] [-b] [b=brt[,brt]..] [c=0..2] [c=pcmergepth|<cflaglst>]",
      "\n       [[-|+]d[=dif]] [[-]e={0|1|2}|<emailflaglst>|<emailcarrierlst>]",
      "\n       [[+|-]f[=[-]<flaglst>|@cntrlfile]] [g=<userflaglst>] [[-]h[=headerfile]]",
      "\n       [i=includefile] [j=<ipflaglst>] [-j=<ipcarrierlst>] [k=killmask]",
      "\n       [[-]l[=logfile] [m-magic filespec compressiontype] [[-]n[=nodelst]]",
      "\n       [+][p[=pointlst]] [[-]q[=mono]] [r={-n|0|1|2|3}|<rflaglst>] [s=0..2]",
      "\n       [s=ipv6sep] [[-]t[=trailerfile]] [u={phonnr|BOSS|ALL}]",
      "\n       [[+]x=excludename|excludenumber|SINGLEwordnames]",
      "\n       [y=listname] [z=defaultzone] [*]\n",
  };
  for (const char* text : kUsageTexts) ctx.platform.console_write(text);
}

}  // namespace torvex
