// The phone and speed fields of a point line, and the phone list file in
// which published numbers of points are listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "validate/field_text.h"

namespace torvex {

struct RunServices;

inline constexpr std::string_view kUnpublished = "-Unpublished-";
// The speed written for a faulty speed field when there is no speed list.
inline constexpr std::string_view kDefaultSpeed = "2400";

// A published point's entry for the phone list file, handed back by the
// phone check: the boss's address and the line from the point number on.
// rest looks into the line being validated; validation copies it before it
// changes that line, so it holds the line as the phone check saw it.
struct PhoneListEntry {
  bool listed = false;
  uint16_t boss_zone = 0;
  uint16_t boss_net = 0;
  uint16_t boss_node = 0;
  FieldText rest;
};

// A phone number has a phone key only when it holds a digit.
bool has_phone_key(std::string_view phone);

// Makes phone a well-formed number or "-Unpublished-" and fills entry for a
// point's published number (unless the phone list is never written). boss_key
// is the phone key of the most recent Boss line. line is the line being
// validated (echo and phone list), field_start the zero-based position of the
// field in it. Returns true when phone is "-Unpublished-" on return.
bool check_phone_field(RunServices& ctx, const std::optional<int32_t>& boss_key, PhoneListEntry& entry,
                       const std::string& line, FieldText& phone, long line_number, size_t field_start, bool is_boss,
                       uint16_t boss_zone, uint16_t boss_net, uint16_t boss_node);

// Replaces an illegal speed by a default chosen by whether the phone is unpublished.
void check_speed_field(RunServices& ctx, const std::string& line, FieldText& speed, long line_number,
                       size_t field_start, bool unpublished);

}  // namespace torvex
