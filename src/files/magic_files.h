// The magic file update: magic names are pointed at the new list and difference file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torvex {

struct RunServices;

// The most characters of a magic file path and of a magic name that count.
constexpr size_t kMagicPathWidth = 78;
constexpr size_t kMagicNameWidth = 18;
// Lines of a magic file are read with this buffer size.
constexpr size_t kMagicLineSize = 511;

// Rewrites every magic file of the magic list through a new copy ".$NW",
// keeping the old one as ".BAK". Problems are reported, none ends the run.
void update_magic_files(RunServices& ctx);

// The file an entry serves, made current: text holds the rest of the entry
// (the magic name first when with_name is set), then the file to serve
// ("$P$" the pointlist, "$D$" the difference file, else a path looked up in the
// current directory and along PATH) and an optional compression letter that
// replaces the first character of the extension. With with_name, out is the
// magic name (cut to kMagicNameWidth), one blank and the value.
void build_magic_value(RunServices& ctx, std::string& out, std::string_view text, bool with_name);

}  // namespace torvex
