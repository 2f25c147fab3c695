/*
 * Runs the list writer from start to finish on a fake clock and in a temporary directory, then
 * compares the bytes on disk, the settings and the console text with what is expected. ListRun
 * holds the surroundings of one run. A test changes its settings or puts earlier files in place,
 * calls write_list, and then looks at the result through list, first_line and body_of. The order
 * matters, because the run replaces pointlist_name with the name finally used, and list reads the
 * file through that setting.
 */
#include "list/list_writer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "files/input_files.h"
#include "base/fatal.h"
#include "list/list_checksum.h"
#include "run/run_context.h"
#include "support/fake_platform.h"
#include "support/list_bytes.h"
#include "support/list_check.h"
#include "support/temp_dir.h"

namespace torvex::testing {
namespace {

// First line of the body in the lists whose body is compared here. It also goes into the checksum
// that SmallChecksumKeepsItsLeadingZeros works out beforehand, so it must match the writer's
// output byte for byte.
constexpr const char* kCreatedLine = ";S Created by TORVEX 1.07 beta 2007.08.02\r\n";

// Returns the header line without its CR LF. With no CR LF in the bytes, find gives npos and the
// whole string comes back.
std::string first_line(const std::string& bytes) { return bytes.substr(0, bytes.find("\r\n")); }

// The list's bytes after the header line, without the end-of-file mark.
std::string body_of(const std::string& bytes) {
  // Skips the CR LF itself, so the bytes must hold a complete header line.
  size_t start = bytes.find("\r\n") + 2;
  // Drops the last byte without looking at it. For "H\r\nab" and a mark, six bytes in all, start
  // is 3 and 6 - 3 - 1 = 2 bytes are kept: "ab".
  return bytes.substr(start, bytes.size() - start - 1);
}

// One run's list writing on the fake clock, without header and trailer
// files and nodelist unless a test asks for them.
struct ListRun {
  // Declared before ctx because the context is built from a reference to it. Members are destroyed
  // in reverse order, so the context goes first, while the platform and the directory still exist.
  FakePlatform platform;
  TempDir dir;
  std::unique_ptr<RunContext> ctx = std::make_unique<RunContext>(platform);

  // The list name is given without an extension; the run adds the day number to it. Each test then
  // changes just the settings it is about.
  ListRun() {
    Settings& settings = ctx->settings;
    settings.pointlist_name = dir.file("P28-LIST");
    settings.header_file_name = kNoneMark;
    settings.trailer_file_name = kNoneMark;
    settings.nodelist_not_checked = true;
    settings.abort_pause = false;
  }

  // Files of an earlier run, each with its content and date.
  void existing(const std::string& name, const std::string& content, int64_t mtime) const {
    // The date is set after the content, since writing the file would give it a new modification
    // time.
    dir.write(name, content);
    dir.set_mtime(name, mtime);
  }

  // The stages as the run driver calls them; the exit code, 0 when the list was written.
  int write_list(const std::function<void(RunContext&)>& body = nullptr) {
    // Resolves the name into a separate string and then stores it in the settings, as the stages
    // read it from there. This stands outside the try block, so a FatalExit thrown here would fail
    // the test instead of becoming an exit code.
    std::string path;
    resolve_input_file(*ctx, path, ctx->settings.pointlist_name, "P28-LIST", ".???", std::nullopt, false);
    ctx->settings.pointlist_name = path;
    try {
      write_list_head(*ctx, ctx->list);
      // Stands in for the second pass: it runs after the head is written and before the tail, when
      // ctx.list.file can take lines. Without a body the list has head and tail alone.
      if (body) body(*ctx);
      write_list_tail(*ctx, ctx->list);
      publish_list(*ctx, ctx->list);
    } catch (const FatalExit& fatal) {
      // A fatal error in one stage leaves out the stages after it, so a failed head or tail never
      // reaches publish_list.
      return fatal.code;
    }
    return 0;
  }

  // Cuts the directory and one separator off the full name, as dir.read takes names relative to
  // the directory. With the directory "/tmp/t", seven characters go and "P28-LIST.278" is left.
  // Call it after write_list, when the setting holds the final name.
  std::string list() const { return dir.read(ctx->settings.pointlist_name.substr(dir.path().string().size() + 1)); }
};

// The modes as the table shows them, from Tuesday 2 October 2007, day 275: mode 1 goes on to
// Friday, day 278, and stays on the same day if that is a Friday. Modes -1 and -2 go back to the
// last Friday and the one before, across New Year if need be. Mode 2 numbers by today. Mode 0
// takes Friday's number but puts today's date in the header.
TEST(ListWriter, DayNumbersAndHeaderLines) {
  struct Case {
    int year, month, day;
    int16_t mode;
    const char* extension;
    const char* header;
  } cases[] = {
      {2007, 10, 2, 1, "278", ";A Pointlist for Friday 5-Oct-2007 -- Day number 278 : "},
      {2007, 10, 5, 1, "278", ";A Pointlist for Friday 5-Oct-2007 -- Day number 278 : "},
      {2007, 10, 6, 1, "285", ";A Pointlist for Friday 12-Oct-2007 -- Day number 285 : "},
      {2007, 10, 7, 1, "285", ";A Pointlist for Friday 12-Oct-2007 -- Day number 285 : "},
      {2008, 1, 8, -1, "004", ";A Pointlist for Friday 4-Jan-2008 -- Day number 004 : "},
      {2008, 1, 8, -2, "362", ";A Pointlist for Friday 28-Dec-2007 -- Day number 362 : "},
      {2008, 12, 30, -1, "361", ";A Pointlist for Friday 26-Dec-2008 -- Day number 361 : "},
      {2009, 12, 29, -1, "359", ";A Pointlist for Friday 25-Dec-2009 -- Day number 359 : "},
      {2008, 12, 30, 1, "002", ";A Pointlist for Friday 2-Jan-2009 -- Day number 002 : "},
      {2007, 10, 2, 2, "275", ";A Pointlist for Thuesday 2-Oct-2007 -- Day number 275 : "},
      {2009, 1, 5, 2, "005", ";A Pointlist for Monday 5-Jan-2009 -- Day number 005 : "},
      {2007, 10, 2, 3, "279", ";A Pointlist for Thuesday 2-Oct-2007 -- Day number 279 : "},
      {2007, 10, 2, 0, "278", ";A Pointlist for Thuesday 2-Oct-2007 -- Day number 278 : "},
  };
  for (const Case& c : cases) {
    ListRun run;
    // Half a minute before midnight, so that arithmetic which rounds up or adds a little too much
    // lands on the next date and shows.
    run.platform.set_time(c.year, c.month, c.day, 23, 59, 30);
    run.ctx->settings.day_number_mode = c.mode;
    ASSERT_EQ(run.write_list(), 0);
    std::string expected_name = run.dir.file(std::string("P28-LIST.") + c.extension);
    EXPECT_EQ(run.ctx->settings.pointlist_name, expected_name) << c.day << " mode " << c.mode;
    std::string list = run.list();
    // The last five characters are the checksum digits. They depend on the body, so they are cut
    // off before the fixed text is compared.
    EXPECT_EQ(first_line(list).substr(0, first_line(list).size() - 5), c.header);
    EXPECT_TRUE(is_valid_list(list));
    EXPECT_EQ(body_of(list), std::string(kCreatedLine) + ";S\r\n");
    EXPECT_EQ(run.ctx->list.old_list_name, "");
    EXPECT_FALSE(run.dir.exists("P28-LIST.BAK"));
  }
}

// Central European time (TZ=CET-1CEST,M3.5.0,M10.5.0/3): one hour east of
// UTC, two from the last Sunday of March to the last Sunday of October,
// changing at 01:00 UTC.
int64_t central_european_offset(int64_t utc) {
  using namespace std::chrono;
  const sys_seconds at{seconds{utc}};
  // The year is taken in UTC. Around New Year the local year may differ, but both sides lie in
  // winter time, so the offset is the same.
  const year this_year = year_month_day{floor<days>(at)}.year();
  const sys_seconds summer_from = sys_days{this_year / March / Sunday[last]} + hours{1};
  const sys_seconds summer_to = sys_days{this_year / October / Sunday[last]} + hours{1};
  // The start belongs to summer time and the end does not: at exactly 01:00 UTC on 28 October 2007
  // the offset is already 3600 again.
  return at >= summer_from && at < summer_to ? 7200 : 3600;
}

// Days of 86400 seconds miss the date when the clock changes in between. From 00:30 on 27 October
// 2007, six such days end at 23:30 on Thursday 1 November, not on Friday. From 23:30 on 29 March
// 2008 they end at 00:30 on Saturday 5 April. Hence the times just after and just before midnight.
TEST(ListWriter, ComingFridayAcrossChangesOfSummerTime) {
  struct Case {
    int year, month, day, hour, minute;
    int16_t mode;
    const char* extension;
    const char* header;
  } cases[] = {
      // Summer time ends on the Sunday between today and Friday.
      {2007, 10, 27, 0, 30, 1, "306", ";A Pointlist for Friday 2-Nov-2007 -- Day number 306 : "},
      {2007, 10, 27, 23, 30, 1, "306", ";A Pointlist for Friday 2-Nov-2007 -- Day number 306 : "},
      // Summer time begins on the Sunday between today and Friday.
      {2008, 3, 29, 23, 30, 1, "095", ";A Pointlist for Friday 4-Apr-2008 -- Day number 095 : "},
      {2008, 3, 29, 0, 30, 1, "095", ";A Pointlist for Friday 4-Apr-2008 -- Day number 095 : "},
      // Weeks back from a Friday in summer time to Fridays in winter time.
      {2008, 4, 1, 0, 30, -1, "088", ";A Pointlist for Friday 28-Mar-2008 -- Day number 088 : "},
      {2008, 4, 1, 0, 30, -2, "081", ";A Pointlist for Friday 21-Mar-2008 -- Day number 081 : "},
      {2007, 11, 6, 23, 30, -1, "306", ";A Pointlist for Friday 2-Nov-2007 -- Day number 306 : "},
      {2007, 11, 6, 23, 30, -2, "299", ";A Pointlist for Friday 26-Oct-2007 -- Day number 299 : "},
      // Today's date in the modes that number by today.
      {2008, 3, 30, 0, 30, 2, "090", ";A Pointlist for Sunday 30-Mar-2008 -- Day number 090 : "},
      {2007, 10, 28, 23, 30, 0, "306", ";A Pointlist for Sunday 28-Oct-2007 -- Day number 306 : "},
  };
  for (const Case& c : cases) {
    ListRun run;
    run.platform.zone_offset = central_european_offset;
    run.platform.set_time(c.year, c.month, c.day, c.hour, c.minute);
    run.ctx->settings.day_number_mode = c.mode;
    ASSERT_EQ(run.write_list(), 0);
    EXPECT_EQ(run.ctx->settings.pointlist_name, run.dir.file(std::string("P28-LIST.") + c.extension))
        << c.day << "." << c.month << " " << c.hour << ":" << c.minute << " mode " << c.mode;
    std::string header = first_line(run.list());
    EXPECT_EQ(header.substr(0, header.size() - 5), c.header)
        << c.day << "." << c.month << " " << c.hour << ":" << c.minute << " mode " << c.mode;
  }
}

TEST(ListWriter, ListNameAndNodelistInTheHead) {
  ListRun run;
  run.ctx->settings.list_name = "Region 28 points";
  run.ctx->settings.nodelist_not_checked = false;
  // No such file is created here, and the run still succeeds: the head takes just the file name,
  // without its directory, from this setting.
  run.ctx->settings.nodelist_name = run.dir.file("nodes/REGION28.275");
  ASSERT_EQ(run.write_list(), 0);
  std::string list = run.list();
  // rfind with position 0 looks at the very start and nowhere else, so this tests that the line
  // begins with the text.
  EXPECT_EQ(first_line(list).rfind(";A Region 28 points for Friday 5-Oct-2007 -- Day number 278 : ", 0), 0u);
  EXPECT_EQ(body_of(list), std::string(kCreatedLine) + ";S Checked against nodelist : REGION28.275\r\n;S\r\n");
  EXPECT_TRUE(is_valid_list(list));
}

// Follows two things per run: which file ends up as .BAK and which earlier list is named as the
// old one. In "same week" the new list takes the name of 278, so 278 moves to .BAK over the older
// backup and 271 becomes the old list. In "mode -1" the new list is 271, so 271 moves and 278 is
// the old list.
TEST(ListWriter, EarlierListsAreRotatedAndNamedForTheDifferenceFile) {
  const int64_t sep28 = epoch_seconds(2007, 9, 28);
  const int64_t oct2 = epoch_seconds(2007, 10, 2, 8);
  struct Case {
    const char* title;
    int16_t mode;
    std::vector<const char*> lists;  // 271 of 28 September, 278 of this morning, in this order
    bool older_bak;                  // an older P28-LIST.BAK is there
    const char* new_name;
    const char* bak_content;         // nullptr: no .BAK afterwards
    const char* old_list;            // "": none
  } cases[] = {
      {"week after", 1, {"P28-LIST.271"}, false, "P28-LIST.278", nullptr, "P28-LIST.271"},
      {"same week", 1, {"P28-LIST.271", "P28-LIST.278"}, true, "P28-LIST.278", "list 278", "P28-LIST.271"},
      {"same week, first list", 1, {"P28-LIST.278"}, false, "P28-LIST.278", "list 278", ""},
      {"mode 0", 0, {"P28-LIST.271", "P28-LIST.278"}, true, "P28-LIST.278", "list 278", "P28-LIST.271"},
      {"mode 3", 3, {"P28-LIST.278"}, false, "P28-LIST.279", nullptr, "P28-LIST.278"},
      {"no list, older backup kept", 1, {}, true, "P28-LIST.278", "older backup", ""},
      // A list that the new one would overwrite is kept, also when it is not the newest.
      {"mode -1 onto an older list", -1, {"P28-LIST.271", "P28-LIST.278"}, false, "P28-LIST.271", "list 271",
       "P28-LIST.278"},
  };
  // Earlier lists as a run leaves them; a backup that is not a list.
  auto content = [](const std::string& label) {
    // The label goes into the content, so that the bytes of the .BAK show which list was moved
    // there.
    return label == "older backup" ? label : whole_list(";A " + label, ";S\n");
  };
  for (const Case& c : cases) {
    ListRun run;
    run.ctx->settings.day_number_mode = c.mode;
    for (const char* name : c.lists) {
      // "P28-LIST." has nine characters, so this leaves the day number.
      std::string number = std::string(name).substr(9);
      run.existing(name, content("list " + number), number == "271" ? sep28 : oct2);
    }
    if (c.older_bak) run.existing("P28-LIST.BAK", "older backup", sep28);
    ASSERT_EQ(run.write_list(), 0) << c.title;
    EXPECT_EQ(run.ctx->settings.pointlist_name, run.dir.file(c.new_name)) << c.title;
    EXPECT_TRUE(is_valid_list(run.dir.read(c.new_name))) << c.title;
    if (c.bak_content) {
      EXPECT_EQ(run.dir.read("P28-LIST.BAK"), content(c.bak_content)) << c.title;
    } else {
      EXPECT_FALSE(run.dir.exists("P28-LIST.BAK")) << c.title;
    }
    std::string old_list = *c.old_list ? run.dir.file(c.old_list) : "";
    EXPECT_EQ(run.ctx->list.old_list_name, old_list) << c.title;
    // A .BAK with other content than the older backup was made by this run. The console line must
    // be there in exactly those cases; one too many fails as well as one missing.
    bool rotated = c.bak_content && std::string(c.bak_content) != "older backup";
    std::string renamed = run.dir.file(c.new_name) + " renamed " + run.dir.file("P28-LIST.BAK") + "\n";
    EXPECT_EQ(run.platform.console.find(renamed) != std::string::npos, rotated) << c.title;
    EXPECT_NE(run.platform.console.find("Writing output to " + run.dir.file(c.new_name) + "\n"), std::string::npos);
  }
}

// An extension that is no number takes the place of the day number in the header, and the list is
// written under the name given. The file of that name moves to .BAK, and as it was the sole
// earlier list, no old list is named.
TEST(ListWriter, NonNumericExtensionKeepsTheName) {
  ListRun run;
  const std::string old_list = whole_list(";A old list", ";S\n");
  run.existing("P28-LIST.LST", old_list, epoch_seconds(2007, 9, 28));
  run.ctx->settings.pointlist_name = run.dir.file("P28-LIST.LST");
  ASSERT_EQ(run.write_list(), 0);
  EXPECT_EQ(run.ctx->settings.day_number_mode, 0);
  EXPECT_EQ(run.ctx->settings.pointlist_name, run.dir.file("P28-LIST.LST"));
  EXPECT_EQ(run.dir.read("P28-LIST.BAK"), old_list);
  std::string list = run.dir.read("P28-LIST.LST");
  EXPECT_EQ(first_line(list).rfind(";A Pointlist for Thuesday 2-Oct-2007 -- Day number LST : ", 0), 0u);
  EXPECT_TRUE(is_valid_list(list));
  EXPECT_EQ(run.ctx->list.old_list_name, "");
}

TEST(ListWriter, HeaderAndTrailerFilesBecomeCommentLines) {
  ListRun run;
  Settings& settings = run.ctx->settings;
  // An empty name stands for the list's own name with the extension .H, which the run writes back
  // into the setting. The trailer is named in lower case but lies on disk in upper case, and must
  // be found all the same.
  settings.header_file_name = "";
  settings.trailer_file_name = run.dir.file("trailer.txt");
  std::string long_line(300, 'x');
  // One line for each rule: plain text gets ";S " in front, an empty line becomes ";S", a line
  // beginning with a semicolon stays as it is, the tab becomes two spaces here, and the escape
  // character at the end is dropped. Of the 300 characters 252 are kept, which with the prefix
  // makes 255.
  run.dir.write("P28-LIST.H", "Hello\r\n\r\n;A kept as is\r\nTab\there\r\nEscape at end\x1b\r\n" + long_line + "\r\n");
  run.dir.write("TRAILER.TXT", "End of list\n;\n");
  ASSERT_EQ(run.write_list(), 0);
  std::string list = run.list();
  EXPECT_EQ(body_of(list), std::string(kCreatedLine) +
                               ";S\r\n"
                               ";S Hello\r\n"
                               ";S\r\n"
                               ";A kept as is\r\n"
                               ";S Tab  here\r\n"
                               ";S Escape at end\r\n"
                               ";S " + std::string(252, 'x') + "\r\n"
                               ";S End of list\r\n"
                               ";\r\n");
  EXPECT_TRUE(is_valid_list(list));
  EXPECT_EQ(settings.header_file_name, run.dir.file("P28-LIST.H"));
  const std::string& console = run.platform.console;
  EXPECT_NE(console.find("Reading header file " + run.dir.file("P28-LIST.H") + "\n"), std::string::npos);
  EXPECT_NE(console.find("Reading trailer file " + run.dir.file("TRAILER.TXT") + "\n"), std::string::npos);
  EXPECT_EQ(console.find("not found"), std::string::npos);
}

// The header is missing under a name given in the settings, the trailer under the default name
// ending in .T. Both are reported, the exit code stays 0, and the body is the same as without such
// files.
TEST(ListWriter, MissingHeaderOrTrailerIsReportedAndTheListWritten) {
  ListRun run;
  run.ctx->settings.header_file_name = run.dir.file("HEAD.TXT");
  run.ctx->settings.trailer_file_name = "";
  ASSERT_EQ(run.write_list(), 0);
  const std::string& console = run.platform.console;
  EXPECT_NE(console.find("Header/trailer file not found: " + run.dir.file("HEAD.TXT") + "\n"), std::string::npos);
  EXPECT_NE(console.find("Header/trailer file not found: " + run.dir.file("P28-LIST.T") + "\n"), std::string::npos);
  EXPECT_EQ(console.find("skipped"), std::string::npos);
  std::string list = run.list();
  EXPECT_EQ(body_of(list), std::string(kCreatedLine) + ";S\r\n");
  EXPECT_TRUE(is_valid_list(list));
}

// The figures come from the counters and not from the lines: the body holds one point line in all
// three cases, while the counters say 3, 4 and 0 written. With 5 read and 3 written, 5 - 3 = 2 are
// skipped; with equal counts the line about skipped points is left out.
TEST(ListWriter, PassTwoLinesCountAndClosingFigures) {
  struct Case {
    int32_t read;
    int32_t written;
    const char* skipped_line;
  } cases[] = {{5, 3, "2 Points skipped.\n"}, {4, 4, nullptr}, {0, 0, nullptr}};
  for (const Case& c : cases) {
    ListRun run;
    run.ctx->settings.segment_list = {"A", "B"};
    run.ctx->list.points_read = c.read;
    ASSERT_EQ(run.write_list([&](RunContext& ctx) {
      for (const char* line : {"Boss,2:280/1\n", ",1,Point_One,Town,Sysop,-Unpublished-,300,\n"}) {
        write_list_text(line, *ctx.list.file);
      }
      ctx.list.points_written = c.written;
    }), 0);
    std::string list = run.list();
    EXPECT_TRUE(is_valid_list(list));
    EXPECT_EQ(body_of(list),
              std::string(kCreatedLine) + ";S\r\nBoss,2:280/1\r\n,1,Point_One,Town,Sysop,-Unpublished-,300,\r\n");
    std::string checksum = first_line(list).substr(first_line(list).size() - 5);
    std::string figures = format_text("%d Points read from 2 segments.\n", c.read) +
                          format_text("%d Points written.\n", c.written) + (c.skipped_line ? c.skipped_line : "") +
                          "Checksum : " + checksum + "\n";
    const std::string& console = run.platform.console;
    ASSERT_GE(console.size(), figures.size());
    // Compares the end of the console text, so the figures must come in this order with nothing
    // printed after them. The size check before it keeps the subtraction from going below zero.
    EXPECT_EQ(console.substr(console.size() - figures.size()), figures);
  }
}

TEST(ListWriter, SmallChecksumKeepsItsLeadingZeros) {
  // Find a header file line that makes the checksum fall below 10000.
  std::string line;
  // The loop has no upper limit, but about 10000 of 65536 checksum values are small enough, so a
  // few tries will do. The text summed must be the exact body the run will write, CR LF included.
  for (int i = 0;; ++i) {
    line = "Line " + std::to_string(i);
    if (bitwise_crc(std::string(kCreatedLine) + ";S\r\n;S " + line + "\r\n") < 10000) break;
  }
  ListRun run;
  run.ctx->settings.header_file_name = run.dir.file("P28-LIST.H");
  run.dir.write("P28-LIST.H", line + "\n");
  ASSERT_EQ(run.write_list(), 0);
  std::string list = run.list();
  // The first of the five digits: a checksum of 4711 must stand in the header as 04711.
  EXPECT_EQ(first_line(list)[first_line(list).size() - 5], '0');
  EXPECT_TRUE(is_valid_list(list));
}

TEST(ListWriter, PhoneListFileIsOpenedAtListTimeOnlyWithModeOne) {
  for (int16_t mode : {1, 0, -1}) {
    ListRun run;
    run.ctx->settings.phone_file_mode = mode;
    // Set from within the pass, because the file's state during the pass is what counts. The name
    // of the phone list is set in all three modes, but the file is opened and left on disk with
    // mode 1 alone.
    bool open_in_pass_two = false;
    ASSERT_EQ(run.write_list([&](RunContext& ctx) { open_in_pass_two = ctx.list.phone_file != nullptr; }), 0);
    EXPECT_EQ(run.ctx->list.phone_file_name, run.dir.file("P28-LIST.FON"));
    EXPECT_EQ(open_in_pass_two, mode == 1) << mode;
    EXPECT_EQ(run.dir.exists("P28-LIST.FON"), mode == 1) << mode;
  }
}

// Writing a file "inside" turns the name in question into a directory that is not empty, which can
// be neither deleted nor opened as a file. The arrange step comes after the earlier list is in
// place and before the run, so it can change both files and settings.
TEST(ListWriter, FilesThatCannotBeMovedOrOpenedEndTheRun) {
  struct Case {
    const char* title;
    std::function<void(ListRun&)> arrange;
    int code;
    const char* message;
    const char* named;
  } cases[] = {
      {"backup cannot be made",
       [](ListRun& run) { run.platform.fail_link_suffix = ".BAK"; },
       13, "Can't rename old file to .BAK: ", "P28-LIST.278"},
      {"backup cannot be deleted",
       [](ListRun& run) { run.dir.write("P28-LIST.BAK/inside", "x"); },
       11, "Can't delete old .BAK file: ", "P28-LIST.BAK"},
      {"list cannot be opened",
       [](ListRun& run) { run.ctx->settings.day_number_mode = 3; run.dir.write("P28-LIST.279/inside", "x"); },
       10, "Can't open output file: ", "P28-LIST.279"},
      {"phone list cannot be opened",
       [](ListRun& run) { run.ctx->settings.phone_file_mode = 1; run.dir.write("P28-LIST.FON/inside", "x"); },
       10, "Can't open output file: ", "P28-LIST.FON"},
  };
  const std::string list_278 = whole_list(";A list 278", ";S\n");
  for (const Case& c : cases) {
    ListRun run;
    run.existing("P28-LIST.278", list_278, epoch_seconds(2007, 10, 2, 8));
    c.arrange(run);
    EXPECT_EQ(run.write_list(), c.code) << c.title;
    // Takes the console from the message to its end, so the file name and the abort line must
    // follow directly and be the last output. If the message is missing, substr throws and the
    // test fails.
    EXPECT_EQ(run.platform.console.substr(run.platform.console.find(c.message)),
              c.message + run.dir.file(c.named) + "\nTorvex aborted.\n")
        << c.title;
    if (c.code != 10) {
      EXPECT_EQ(run.dir.read("P28-LIST.278"), list_278) << c.title;
    }
  }
}

TEST(ListWriter, FailedWriteEndsTheRunAndKeepsTheList) {
  // The length of the complete list, so that the last failure hits the checksum only.
  size_t full_length = 0;
  {
    // A run of its own, without an earlier list. Its length holds for the runs below too, since
    // clock, settings and body are the same.
    ListRun run;
    ASSERT_EQ(run.write_list(), 0);
    full_length = run.list().size();
  }
  const std::string list_278 = whole_list(";A list 278", ";S\n");
  // Fails at the first byte, within the header line, one byte before the end, and after the whole
  // list, when just the checksum remains to be put into the header.
  for (size_t allowed : {size_t{0}, size_t{40}, full_length - 1, full_length}) {
    ListRun run;
    run.existing("P28-LIST.278", list_278, epoch_seconds(2007, 10, 2, 8));
    // The new list is written under this name first and gets its real name on publishing, yet the
    // error message gives the real name.
    run.platform.fail_writes_suffix = "P28-LIST.$78";
    run.platform.fail_writes_after = allowed;
    EXPECT_EQ(run.write_list(), 10) << allowed;
    const std::string& console = run.platform.console;
    std::string failure = "Can't open output file: " + run.dir.file("P28-LIST.278") + "\nTorvex aborted.\n";
    ASSERT_GE(console.size(), failure.size());
    EXPECT_EQ(console.substr(console.size() - failure.size()), failure) << allowed;
    EXPECT_EQ(console.find("Checksum :"), std::string::npos);
    EXPECT_EQ(console.find("Points written"), std::string::npos);
    // The list keeps its name and its bytes; nothing half-written is left.
    EXPECT_EQ(run.dir.read("P28-LIST.BAK"), list_278);
    // The list is found under both names: the backup is made without taking the old name away, so
    // a failure at this point leaves the earlier list where it was.
    EXPECT_EQ(run.dir.read("P28-LIST.278"), list_278) << allowed;
    EXPECT_FALSE(run.dir.exists("P28-LIST.$78")) << allowed;
  }
}

}  // namespace
}  // namespace torvex::testing
