// The bossless point check: every boss is looked up in the nodelist.
#pragma once

#include <string>

namespace torvex {

struct BossTable;
struct RunServices;

// Looks every boss of the table up in the nodelist and reports the orphaned points.
void check_bossless_points(RunServices& ctx, BossTable& bosses);

// What read_nodelist answers besides the number of bosses found.
constexpr int kNodelistUnopened = -1;
constexpr int kNodelistChecksumWrong = -2;

// Reads the nodelist and sets the status bits; the number of bosses found,
// kNodelistUnopened when the file cannot be opened, or kNodelistChecksumWrong
// when its first line carries a checksum that the rest of the file does not
// give: no status is set then. TORVEX_VERIFY switches the checksum check off.
int read_nodelist(RunServices& ctx, BossTable& bosses, const std::string& name);

}  // namespace torvex
