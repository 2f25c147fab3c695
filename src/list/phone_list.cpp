#include "list/phone_list.h"

#include <cstdio>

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
  char address[24];
  std::snprintf(address, sizeof address, "%u:%u/%u.", static_cast<unsigned>(entry.boss_zone),
                static_cast<unsigned>(entry.boss_net), static_cast<unsigned>(entry.boss_node));
  list.phone_file->write(address);
  list.phone_file->write(entry.rest);
  list.phone_file->write("\n");
}

}  // namespace torvex
