// The switch for the checks that distrust the disk: the read-back of the
// written list and difference file, and the nodelist's checksum.
#pragma once

namespace torvex {

struct RunServices;

// The environment variable that switches the checks off with 0, no or off.
constexpr const char* kVerifyVariable = "TORVEX_VERIFY";

// True unless the environment switches the checks off.
bool verify_wanted(RunServices& ctx);

}  // namespace torvex
