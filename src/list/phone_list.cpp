#include "list/phone_list.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "report/report.h"
#include "report/run_services.h"

namespace torvex {

void write_phone_entry(RunServices& ctx, ListState& list, const PhoneListEntry& entry) {
  if (!list.phone_file) open_phone_list(ctx, list);
  // "%u:%u/%u." built by hand, and only when the boss changes: this runs for
  // every published point. The entry goes to the file in one write.
  std::string& line = list.phone_line;
  const bool same_boss = list.phone_address_size > 0 && list.phone_boss_zone == entry.boss_zone &&
                         list.phone_boss_net == entry.boss_net && list.phone_boss_node == entry.boss_node;
  if (same_boss) {
    line.resize(list.phone_address_size);
  } else {
    char address[24];
    char* end = address;
    for (auto [part, mark] :
         {std::pair{entry.boss_zone, ':'}, std::pair{entry.boss_net, '/'}, std::pair{entry.boss_node, '.'}}) {
      end = std::to_chars(end, address + sizeof address, part).ptr;
      *end++ = mark;
    }
    line.assign(address, static_cast<size_t>(end - address));
    list.phone_boss_zone = entry.boss_zone;
    list.phone_boss_net = entry.boss_net;
    list.phone_boss_node = entry.boss_node;
    list.phone_address_size = line.size();
  }
  line += entry.rest.text();
  line += '\n';
  list.phone_file->write(line);
}

}  // namespace torvex
