#pragma once

namespace torvex {

// Shown in the banner, the first log line of a run and the list's ";S Created by" line.
inline constexpr const char* kVersion = "1.07 beta 2007.08.02";

}  // namespace torvex
