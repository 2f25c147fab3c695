// Point line validation: a Boss line or point line is split into its eight
// fields, cut to their widths, repaired field by field and rebuilt in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "validate/field_text.h"
#include "validate/flags_field.h"
#include "validate/phone_speed.h"

namespace torvex {

struct RunServices;

enum class Verdict { keep, drop };

// The most characters each field of a point line keeps; longer fields are cut.
constexpr size_t kKeywordWidth = 9;
constexpr size_t kNumberWidth = 29;
constexpr size_t kSystemNameWidth = 64;
constexpr size_t kLocationWidth = 64;
constexpr size_t kSysopWidth = 36;
constexpr size_t kPhoneWidth = 19;
constexpr size_t kSpeedWidth = 9;
constexpr size_t kFlagsWidth = 127;

// The longest repaired line: pass 2 holds a line in 256 bytes with its
// terminator, so a longer result is cut here.
constexpr size_t kPointLineLimit = 255;

// The fields of one line while it is validated: views into the line until a
// check repairs one of them.
struct PointFields {
  FieldText keyword;
  FieldText number;
  FieldText system_name;
  FieldText location;
  FieldText sysop;
  FieldText phone;
  FieldText speed;
  std::string flags;    // the flags field as rebuilt, when it changed
  std::string rebuilt;  // the repaired line while it is put together
};

struct ValidateState {
  std::optional<int32_t> boss_phone_key;  // phone key of the most recent Boss line
  // Work buffers, reused from line to line; they carry nothing from one call to the next.
  PointFields fields;
  FlagWorkspace flags;
  // Set afresh by every line: the phone list entry of a published point.
  PhoneListEntry phone_entry;
};

// Repairs line in place; drop means the line is not written.
Verdict validate_point_line(RunServices& ctx, ValidateState& state, std::string& line, long line_number, uint16_t boss_zone,
                            uint16_t boss_net, uint16_t boss_node);

// Copies at most width characters of the field that begins at position into
// field, passes over the rest of it and the comma after it. Returns the
// position after the field (the end of the line when it has no more fields).
size_t take_field(const std::string& line, size_t position, std::string& field, size_t width);

}  // namespace torvex
