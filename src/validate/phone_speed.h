// The phone and speed fields of a point line, and the phone list file in
// which published numbers of points are listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvex {

struct RunContext;

inline constexpr std::string_view kUnpublished = "-Unpublished-";
// The speed written for a faulty speed field when there is no speed list.
inline constexpr std::string_view kDefaultSpeed = "2400";

// A phone number has a phone key only when it holds a digit.
bool has_phone_key(std::string_view phone);

// Makes phone a well-formed number or "-Unpublished-" and lists a point's
// published number. line is the line being validated (echo and phone list),
// field_start the zero-based position of the field in it. Returns true when
// phone is "-Unpublished-" on return.
bool check_phone_field(RunContext& ctx, const std::string& line, std::string& phone, long line_number,
                       size_t field_start, bool is_boss, uint16_t boss_zone, uint16_t boss_net, uint16_t boss_node);

// Replaces an illegal speed by a default chosen by whether the phone is unpublished.
void check_speed_field(RunContext& ctx, const std::string& line, std::string& speed, long line_number,
                       size_t field_start, bool unpublished);

}  // namespace torvex
