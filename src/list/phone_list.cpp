#include "list/phone_list.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "report/report.h"
#include "report/run_services.h"

namespace torvex {

void write_phone_entry(RunServices& ctx, ListState& list, const PhoneListEntry& entry) {
  if (!list.phone_file) {
    list.phone_file = TextFile::open(ctx.platform, list.phone_file_name, OpenMode::write);
    if (!list.phone_file) {
      report_fatal(ctx, {.code = Problem::output_file, .name = list.phone_file_name, .detail = list.phone_file_name});
    }
  }
  // "%u:%u/%u." built by hand: this runs for every published point. The
  // entry goes to the file in one write.
  char address[24];
  char* end = address;
  for (auto [part, mark] :
       {std::pair{entry.boss_zone, ':'}, std::pair{entry.boss_net, '/'}, std::pair{entry.boss_node, '.'}}) {
    end = std::to_chars(end, address + sizeof address, part).ptr;
    *end++ = mark;
  }
  std::string& line = list.phone_line;
  line.assign(address, static_cast<size_t>(end - address));
  line += entry.rest;
  line += '\n';
  list.phone_file->write(line);
}

}  // namespace torvex
