// The bossless point check: every boss is looked up in the nodelist.
#pragma once

#include <string>

namespace torvex {

struct BossTable;
struct RunServices;

// Looks every boss of the table up in the nodelist and reports the orphaned points.
void check_bossless_points(RunServices& ctx, BossTable& bosses);

// Reads the nodelist and sets the status bits; the number of bosses found,
// or -1 when the file cannot be opened.
int read_nodelist(RunServices& ctx, BossTable& bosses, const std::string& name);

}  // namespace torvex
