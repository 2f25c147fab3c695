// The pointlist writer: the new list's name, the rotation of an older list
// to ".BAK", the head (header line, ";S" lines, header file) and the tail
// (trailer file, end-of-file mark, checksum, closing figures).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "list/list_checksum.h"
#include "files/pending_file.h"
#include "list/list_day.h"
#include "platform/text_file.h"

namespace torvex {

struct RunServices;

struct ListState {
  ListChecksum checksum;  // the list checksum; declared before file, which it watches, so it outlives it
  // The new list and phone list under their temporary names until they are
  // published; declared before the files, so that these are closed first.
  std::unique_ptr<PendingFile> pending_list;
  std::unique_ptr<PendingFile> pending_phone;
  std::unique_ptr<TextFile> file;      // the output list while it is written
  int64_t placeholder_position = 0;    // where the checksum placeholder begins
  std::string old_list_name;           // newest numbered list left after the rotation; read by the difference file
  bool old_list_checked = false;       // the old list's header checksum was checked (as it was read for the reports)
  bool old_list_failed = false;        // the old list failed its header checksum check: nothing is compared with it
  std::string phone_file_name;         // the list's name with extension ".FON"
  std::unique_ptr<TextFile> phone_file;  // open once the phone list is written
  std::string phone_line;                // the entry being written, kept for its buffer
  // The boss whose address begins phone_line, and that address's length: the
  // points of one boss share it, so it is formatted once per boss.
  uint16_t phone_boss_zone = 0;
  uint16_t phone_boss_net = 0;
  uint16_t phone_boss_node = 0;
  size_t phone_address_size = 0;  // 0 while no entry has been written
  int32_t points_read = 0;     // point lines pass 2 read, counted by the merge
  int32_t points_written = 0;

  ListDays days;               // today and the coming Friday
  int day_number = 0;          // the number the new list carries
  int previous_number = 0;     // the number of the newest existing list; 0 when none or not numeric
  std::string list_extension;  // the new list's extension with its dot
  std::string bak_name;        // the list's directory and base name with ".BAK"
};

// Names the list, rotates an old one, opens it and writes the head.
void write_list_head(RunServices& ctx, ListState& list);
// Writes the trailer, the end-of-file mark and the checksum, syncs and
// closes the list and logs the closing figures. A list that could not be
// written completely is removed and the run ends with problem 10.
void write_list_tail(RunServices& ctx, ListState& list);

// Puts the checked list under its name, then the phone list when one was
// written; a rename that fails ends the run with problem 10.
void publish_list(RunServices& ctx, ListState& list);

// Opens the phone list under its temporary name; the run ends with problem
// 10 when it cannot be created.
void open_phone_list(RunServices& ctx, ListState& list);

}  // namespace torvex
