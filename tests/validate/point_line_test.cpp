/*
 * Follows point lines through validate_point_line, mostly with tables of lines in, lines out and
 * console text. The expected reports show the order of work: the number field of a Boss line is
 * tidied first, then blanks become underscores, then the fields are checked from left to right,
 * and at last the line is rebuilt with the trailing comma its mode asks for. Query mode has a test
 * with its own loop because it feeds operator keys. The helpers plain_letter_for,
 * holds_suspect_character and take_field are also called directly.
 */
#include "validate/point_line.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "validate/line_cases.h"
#include "validate/suspect_characters.h"

namespace torvex::testing {
namespace {

using PointLineTest = ValidateFixture;

// A line whose fields need no repair is written back as it stands; these
// lines need none either, yet do not stand as their fields joined by commas,
// so they must still be rebuilt.
TEST_F(PointLineTest, LinesThatAreNotTheirFieldsJoinedAreRebuilt) {
  // The 16 flags and 15 commas make 112 + 15 = 127 characters. With ",HIJ" added the field has 131
  // and the cut falls right before that comma, so the kept part ends in a whole flag although the
  // line went on.
  std::string sixteen_flags;  // 16 distinct flags of 7 characters: exactly 127 characters
  for (int i = 1; i <= 16; ++i) sixteen_flags += (i > 1 ? ",FLAGA" : "FLAGA") + std::string(i < 10 ? "0" : "") + std::to_string(i);
  // The speed field is written even when the line ends before it, hence the added comma in the
  // first case under comma mode 0. In mode 1 a kept trailing comma comes on top of that one, so an
  // empty speed yields two. Flags made of commas alone count as a single trailing comma.
  run_cases({
      {"missing speed field", no_setup, {{",1,a,b,c,-Unpublished-", ",1,a,b,c,-Unpublished-,"}}, ""},
      {"empty speed field at the end, point comma mode 1", [](Settings& s) { s.point_comma_mode = 1; },
       {{",1,a,b,c,-Unpublished-,", ",1,a,b,c,-Unpublished-,,"}}, ""},
      {"flags field with a trailing comma", no_setup,
       {{",1,a,b,c,-Unpublished-,300,CM,XA,", ",1,a,b,c,-Unpublished-,300,CM,XA"}}, ""},
      {"flags field of commas only, point comma mode 1", [](Settings& s) { s.point_comma_mode = 1; },
       {{",1,a,b,c,-Unpublished-,300,,,", ",1,a,b,c,-Unpublished-,300,"}}, ""},
      {"a user flag marker at the end of the flags", no_setup,
       {{",1,a,b,c,-Unpublished-,300,CM,U", ",1,a,b,c,-Unpublished-,300,CM"}}, ""},
      {"UENC is split", no_setup, {{",1,a,b,c,-Unpublished-,300,UENC", ",1,a,b,c,-Unpublished-,300,U,ENC"}}, ""},
      {"flags field cut to 127 characters between two flags", no_setup,
       {{",1,a,b,c,-Unpublished-,300," + sixteen_flags, ",1,a,b,c,-Unpublished-,300," + sixteen_flags},
        {",2,a,b,c,-Unpublished-,300," + sixteen_flags + ",HIJ", ",2,a,b,c,-Unpublished-,300," + sixteen_flags}},
       ""},
  });
}

// The system name decides the form of a Boss line. Without one, keyword and address remain, faults
// in the other fields raise no report, and boss_comma_mode rules the trailing comma; with one, the
// line is treated like a point line and point_comma_mode rules. Mode 0 drops the comma, 1 keeps an
// incoming one, 2 adds one, but a line that ends in flags gets none. Trailing blanks go before the
// comma is looked for, so "Boss,2:280/3,  " still counts as having one.
TEST_F(PointLineTest, FormOfTheLine) {
  // Longer than its field, like the 70-character name and the 13-digit speed in the width case: 34
  // characters are cut to 29, 70 to 64 and 13 to 9.
  const std::string number34 = "1234567890123456789012345678901234";
  const std::string name70(70, 'S');
  run_cases({
      {"a sound point line comes back unchanged", no_setup,
       {{",1,Sys,Town,Sysop_Name,31-20-123456,9600,CM,XA,V34", ",1,Sys,Town,Sysop_Name,31-20-123456,9600,CM,XA,V34"}},
       ""},
      {"trailing blanks go, inner blanks become underscores", no_setup,
       {{",1,a,b,c d,-Unpublished-,300   ", ",1,a,b,c_d,-Unpublished-,300"},
        {",2,My Sys,Old Town,J Doe,-Unpublished-,300", ",2,My_Sys,Old_Town,J_Doe,-Unpublished-,300"}},
       ""},
      {"keyword case", no_setup,
       {{"BOSS,2:280/1", "Boss,2:280/1"},
        {"pVT,1,a,b,c,-Unpublished-,300", "Pvt,1,a,b,c,-Unpublished-,300"},
        {"x,1,a,b,c,-Unpublished-,300", "x,1,a,b,c,-Unpublished-,300"},
        {"BOSSBOSSBOSS,1,a,b,c,-Unpublished-,300", "Bossbossb,1,a,b,c,-Unpublished-,300"}},
       ""},
      {"fields are cut to their widths", no_setup,
       {{"," + number34 + "," + name70 + ",b,c,-Unpublished-,1234567890123",
         "," + number34.substr(0, 29) + "," + name70.substr(0, 64) + ",b,c,-Unpublished-,123456789"}},
       ""},
      {"boss comma mode 0 drops a trailing comma", no_setup,
       {{"boss,2:280/1,", "Boss,2:280/1"}, {"Boss,2:280/2", "Boss,2:280/2"}}, ""},
      {"boss comma mode 1 keeps the incoming comma", [](Settings& s) { s.boss_comma_mode = 1; },
       {{"Boss,2:280/1", "Boss,2:280/1"}, {"Boss,2:280/2,", "Boss,2:280/2,"}, {"Boss,2:280/3,  ", "Boss,2:280/3,"}},
       ""},
      {"boss comma modes above 2 act as 1", [](Settings& s) { s.boss_comma_mode = 3; },
       {{"Boss,2:280/1", "Boss,2:280/1"}, {"Boss,2:280/2,", "Boss,2:280/2,"}}, ""},
      {"boss comma mode 2 always adds one", [](Settings& s) { s.boss_comma_mode = 2; },
       {{"BOSS,2:280/1", "Boss,2:280/1,"}, {"Boss,2:280/2,", "Boss,2:280/2,"}}, ""},
      {"a Boss line without system name keeps keyword and address only, unchecked", no_setup,
       {{"Boss,2:280/1,,Town,__Sysop,31 20 1,96b,CM", "Boss,2:280/1"}}, ""},
      {"a Boss line with a system name takes the full form and the point comma mode",
       [](Settings& s) { s.boss_comma_mode = 2; },
       {{"Boss,2:280/1,Sys,Town,Boss_Name,31-20-1,9600,CM", "Boss,2:280/1,Sys,Town,Boss_Name,31-20-1,9600,CM"},
        {"Boss,2:280/2,Sys,Town,Boss_Name,31-20-1,9600,", "Boss,2:280/2,Sys,Town,Boss_Name,31-20-1,9600"}},
       ""},
      {"point comma mode 2 also serves a full Boss line", [](Settings& s) { s.point_comma_mode = 2; },
       {{"Boss,2:280/1,Sys,Town,Boss_Name,31-20-1,9600", "Boss,2:280/1,Sys,Town,Boss_Name,31-20-1,9600,"}}, ""},
      {"point comma mode 0", no_setup,
       {{",1,a,b,c,-Unpublished-,300,", ",1,a,b,c,-Unpublished-,300"},
        {",2,a,b,c,-Unpublished-,300", ",2,a,b,c,-Unpublished-,300"}},
       ""},
      {"point comma mode 1", [](Settings& s) { s.point_comma_mode = 1; },
       {{",1,a,b,c,-Unpublished-,300,", ",1,a,b,c,-Unpublished-,300,"},
        {",2,a,b,c,-Unpublished-,300", ",2,a,b,c,-Unpublished-,300"},
        {",3,a,b,c,-Unpublished-,300,CM", ",3,a,b,c,-Unpublished-,300,CM"}},
       ""},
      {"point comma mode 2", [](Settings& s) { s.point_comma_mode = 2; },
       {{",1,a,b,c,-Unpublished-,300,", ",1,a,b,c,-Unpublished-,300,"},
        {",2,a,b,c,-Unpublished-,300", ",2,a,b,c,-Unpublished-,300,"},
        {",3,a,b,c,-Unpublished-,300,CM", ",3,a,b,c,-Unpublished-,300,CM"}},
       ""},
      {"negative point comma mode", [](Settings& s) { s.point_comma_mode = -1; },
       {{",1,a,b,c,-Unpublished-,300,", ",1,a,b,c,-Unpublished-,300"}}, ""},
      {"Point keyword on", [](Settings& s) { s.point_keyword = true; },
       {{",1,a,b,c,-Unpublished-,300", "Point,1,a,b,c,-Unpublished-,300"},
        {"Pvt,2,a,b,c,-Unpublished-,300", "Pvt,2,a,b,c,-Unpublished-,300"},
        {"Boss,2:280/1,a,b,c,-Unpublished-,300", "Boss,2:280/1,a,b,c,-Unpublished-,300"},
        {"Boss,2:280/1", "Boss,2:280/1"}},
       ""},
  });
}

// A remark begins with a blank or ';' directly after the address; in "2:512/30x" the x comes
// first, so nothing is removed. Leading blanks go before the remark is looked for, which is why
// the second echo no longer holds them: in "boss,512/30 ;remark" the address fills columns 6 to 11
// and the caret is at 12. The echoes still show blanks, and the keyword in its incoming case,
// because this step runs before either is changed.
TEST_F(PointLineTest, BossNumberFieldHoldsTheAddressAlone) {
  const std::string leading = "Warning: Leading space(s) removed: ";
  const std::string after = "Text after boss address removed: ";
  // Starts with the comma that ends the number field, so a remark removed from that field must
  // leave this whole part in place.
  const std::string full_rest = ",Sys,Town,Boss_Name,31-20-1,9600";
  run_cases({
      {"blanks before the address", no_setup,
       {{"Boss, 2:512/30", "Boss,2:512/30"}, {"BOSS,  2:512/31", "Boss,2:512/31"}},
       report(1, leading + " 2:512/30", "Boss, 2:512/30", 6) +
           report(2, leading + "  2:512/31", "BOSS,  2:512/31", 6)},
      {"a remark after the address", no_setup,
       {{"Boss,100:273/666;\xCD\xCD\xCD", "Boss,100:273/666"}, {"Boss,2:512/30 ; net 512", "Boss,2:512/30"}},
       report(1, after + ";\xCD\xCD\xCD", "Boss,100:273/666;\xCD\xCD\xCD", 17) +
           report(2, after + " ; net 512", "Boss,2:512/30 ; net 512", 14)},
      {"the address stays as written, without its zone too", no_setup,
       {{"boss, 512/30 ;remark", "Boss,512/30"}},
       report(1, leading + " 512/30 ;remark", "boss, 512/30 ;remark", 6) +
           report(1, after + " ;remark", "boss,512/30 ;remark", 12)},
      {"full form: only the number field is tidied", no_setup,
       {{"Boss, 2:512/30 ;x" + full_rest, "Boss,2:512/30" + full_rest}},
       report(1, leading + " 2:512/30 ;x", "Boss, 2:512/30 ;x" + full_rest, 6) +
           report(1, after + " ;x", "Boss,2:512/30 ;x" + full_rest, 14)},
      {"the incoming trailing comma still counts", [](Settings& s) { s.boss_comma_mode = 1; },
       {{"Boss,2:512/30 ;x,", "Boss,2:512/30,"}}, report(1, after + " ;x", "Boss,2:512/30 ;x,", 14)},
      {"other text after the address stays", no_setup,
       {{"Boss,2:512/30.0", "Boss,2:512/30.0"},
        {"Boss,2:512/30x ;y", "Boss,2:512/30x_;y"},
        {"Boss,2:512/30   ", "Boss,2:512/30"},
        {"Boss,x 2:512/30", "Boss,x_2:512/30"}},
       ""},
      {"point lines are left alone", no_setup,
       {{",1 ;x,a,b,c,-Unpublished-,300", ",1_;x,a,b,c,-Unpublished-,300"}}, ""},
  });
}

TEST_F(PointLineTest, RepairedLineLongerThanTheBufferIsCut) {
  // Every field at its full width: the rebuilt line is 263 characters.
  const std::string full = "Pvt," + std::string(29, '1') + "," + std::string(64, 'S') + "," + std::string(64, 'L') +
                           "," + std::string(36, 'N') + ",-Unpublished-,300000000,CM,XA,V34,V32B,V42B,MNP,XW,H14,H16,HST";
  // If the limit rose to 263 or more, substr would return the whole line and the table would pass
  // without cutting anything; this stops the test instead.
  ASSERT_GT(full.size(), kPointLineLimit);
  // Cutting 263 characters to 255 takes off the last eight, ",H16,HST", so the result ends in H14.
  run_cases({{"cut to 255", no_setup, {{full, full.substr(0, kPointLineLimit)}}, ""},
             {"an added trailing comma is cut as well", [](Settings& s) { s.point_comma_mode = 2; },
              {{full.substr(0, full.find(",CM")), full.substr(0, full.find(",CM")) + ","}}, ""}});
}

// Fields past the end of a line start at its end: for ",1" the system name, location and phone all
// report column 3. An empty sysop name stays empty and raises no report, unlike the other two text
// fields. Its trailing underscores go first and silently, so the message for "__Sysop_Name_"
// already lacks the last one; with "___" nothing is left by then for a leading-space warning. A
// name of a single underscore is not trimmed at all.
TEST_F(PointLineTest, TextFields) {
  const std::string empty_name = ",1,,Town,Sysop_Name,-Unpublished-,300";
  const std::string empty_location = ",1,Sys,,Sysop_Name,-Unpublished-,300";
  const std::string sysop_padded = ",1,Sys,Town,__Sysop_Name_,-Unpublished-,300";
  const std::string sysop_blanks = ",1,Sys,Town,  Joe Bloggs  ,-Unpublished-,300";
  // Blanks are replaced ahead of the field checks, so the echo has underscores where the incoming
  // line had blanks.
  const std::string sysop_blanks_echo = ",1,Sys,Town,__Joe_Bloggs__,-Unpublished-,300";
  run_cases({
      {"empty system name", no_setup, {{empty_name, ",1,_,Town,Sysop_Name,-Unpublished-,300"}},
       report(1, "Empty field replaced by '_'", empty_name, 4)},
      {"empty location", no_setup, {{empty_location, ",1,Sys,_,Sysop_Name,-Unpublished-,300"}},
       report(1, "Empty field replaced by '_'", empty_location, 8)},
      {"a line that ends after the number", no_setup, {{",1", ",1,_,_,,-Unpublished-,"}},
       report(1, "Empty field replaced by '_'", ",1", 3) + report(1, "Empty field replaced by '_'", ",1", 3) +
           report(1, "Error in phone nr; forced Unpublished: ", ",1", 3)},
      {"system name and location keep their underscores", no_setup,
       {{",1,_Sys_,_Town_,Sysop_Name,-Unpublished-,300", ",1,_Sys_,_Town_,Sysop_Name,-Unpublished-,300"}}, ""},
      {"sysop name trimmed at both ends", no_setup, {{sysop_padded, ",1,Sys,Town,Sysop_Name,-Unpublished-,300"}},
       report(1, "Warning: Leading space(s) removed: __Sysop_Name", sysop_padded, 13)},
      {"sysop blanks become underscores and are trimmed", no_setup,
       {{sysop_blanks, ",1,Sys,Town,Joe_Bloggs,-Unpublished-,300"}},
       report(1, "Warning: Leading space(s) removed: __Joe_Bloggs", sysop_blanks_echo, 13)},
      {"a two-character sysop name loses its leading underscore", no_setup,
       {{",1,Sys,Town,_J,-Unpublished-,300", ",1,Sys,Town,J,-Unpublished-,300"}},
       report(1, "Warning: Leading space(s) removed: _J", ",1,Sys,Town,_J,-Unpublished-,300", 13)},
      {"a lone underscore stays, only underscores vanish silently", no_setup,
       {{",1,Sys,Town,_,-Unpublished-,300", ",1,Sys,Town,_,-Unpublished-,300"},
        {",2,Sys,Town,___,-Unpublished-,300", ",2,Sys,Town,,-Unpublished-,300"},
        {",3,Sys,Town,Sysop__,-Unpublished-,300", ",3,Sys,Town,Sysop,-Unpublished-,300"}},
       ""},
  });
}

// Negative modes drop the line, 0 and 1 report and keep the character, 2 writes '?', and 3 or more
// writes the plain letter, or '?' where there is none. The echo is the line before replacement, so
// with two suspect characters the second report still shows the first one.
TEST_F(PointLineTest, SuspectCharacters) {
  const std::string cafe = ",1,Sys,Caf\x82,Sysop_Name,-Unpublished-,300";
  // The literal is split after \x81 because a hex escape takes in as many hex digits as follow,
  // and b is one. The suspect characters stand in columns 4 and 6.
  const std::string two = ",1,\x81" "b\x84,Town,Sysop_Name,-Unpublished-,300";
  const std::string sysop = ",1,Sys,Town,Jos\x82_Bloggs,-Unpublished-,300";
  // With the line dropped at the system name, the sysop and phone faults are never reported.
  const std::string dropped = ",1,Caf\x82,,__Sysop,+1,9600b";
  run_cases({
      {"mode 2 writes a question mark", no_setup, {{cafe, ",1,Sys,Caf?,Sysop_Name,-Unpublished-,300"}},
       report(1, "Warning: Suspect character '\x82' replaced by '?'.", cafe, 11)},
      {"mode 3 writes the plain letter", [](Settings& s) { s.suspect_character_mode = 3; },
       {{cafe, ",1,Sys,Cafe,Sysop_Name,-Unpublished-,300"}},
       report(1, "Warning: Suspect character '\x82' replaced by 'e'.", cafe, 11)},
      {"modes above 3 act as 3", [](Settings& s) { s.suspect_character_mode = 7; },
       {{sysop, ",1,Sys,Town,Jose_Bloggs,-Unpublished-,300"}},
       report(1, "Warning: Suspect character '\x82' replaced by 'e'.", sysop, 16)},
      {"mode 3 without a plain letter", [](Settings& s) { s.suspect_character_mode = 3; },
       {{",1,\xB0,Town,Sysop_Name,-Unpublished-,300", ",1,?,Town,Sysop_Name,-Unpublished-,300"}},
       report(1, "Warning: Suspect character '\xB0' replaced by '?'.", ",1,\xB0,Town,Sysop_Name,-Unpublished-,300",
              4)},
      {"mode 1 only reports", [](Settings& s) { s.suspect_character_mode = 1; }, {{cafe, cafe}},
       report(1, "Warning: Suspect character '\x82'.", cafe, 11)},
      {"mode 0 only reports", [](Settings& s) { s.suspect_character_mode = 0; }, {{cafe, cafe}},
       report(1, "Warning: Suspect character '\x82'.", cafe, 11)},
      {"a negative mode skips the line and runs no later check",
       [](Settings& s) { s.suspect_character_mode = -1; }, {{dropped, "", true}},
       report(1, "Warning: Suspect character '\x82'.", dropped, 7) + "Offending line skipped\n"},
      {"two suspect characters, two reports", [](Settings& s) { s.suspect_character_mode = 3; },
       {{two, ",1,uba,Town,Sysop_Name,-Unpublished-,300"}},
       report(1, "Warning: Suspect character '\x81' replaced by 'u'.", two, 4) +
           report(1, "Warning: Suspect character '\x84' replaced by 'a'.", two, 6)},
  });
}

// The line is looked at sixteen bytes a step, the last step ending with the
// line: a blank and a suspect character near either end of lines of 12 to 51
// bytes are found wherever the steps fall.
TEST_F(PointLineTest, BlanksAndSuspectCharactersAtEveryLineLength) {
  // Blanks are already underscores in the echo while the suspect byte still stands there, so the
  // expected echoes differ from both the incoming and the outgoing line.
  const std::string replaced = "Warning: Suspect character '\x84' replaced by '?'.";
  std::vector<LineCase> cases;
  std::vector<std::string> names;
  // The cases keep c_str() pointers into these strings, so the vector must not reallocate while it
  // grows: a short string can hold its characters inside itself, and moving it would leave the
  // pointer dangling. Two names for each of 40 lengths make 80; raise this number along with the
  // loop.
  names.reserve(80);
  for (size_t length = 1; length <= 40; ++length) {
    // With the blank that follows, the system name has exactly length characters. The line is then
    // length + 11 bytes long, which gives 12 to 51.
    const std::string system(length - 1, 'S');
    // Near the end: a blank 9 bytes and a suspect sysop name 5 bytes before it.
    const std::string late_in = ",1," + system + " ,T,\x84,1,3";
    const std::string late_echo = ",1," + system + "_,T,\x84,1,3";
    // Near the start: a suspect character in the first step, a blank further on.
    const std::string early_in = ",1,\x84" + system + " ,T,U,1,3";
    const std::string early_echo = ",1,\x84" + system + "_,T,U,1,3";
    names.push_back("suspect near the end, line of " + std::to_string(late_in.size()) + " bytes");
    // The blank stands in column length + 3 and the suspect byte four further on, hence the caret
    // at length + 7.
    cases.push_back({names.back().c_str(), no_setup, {{late_in, ",1," + system + "_,T,?,1,3"}},
                     report(1, replaced, late_echo, static_cast<int>(length) + 7)});
    names.push_back("suspect near the start, line of " + std::to_string(early_in.size()) + " bytes");
    cases.push_back({names.back().c_str(), no_setup, {{early_in, ",1,?" + system + "_,T,U,1,3"}},
                     report(1, replaced, early_echo, 4)});
  }
  run_cases(cases);
}

// The field commas are noted sixteen bytes a step, all of a step's while
// fewer than seven are noted: lines with the sixth and seventh comma on either
// side of a step's end, many commas in one step, or too few commas, at every
// length of the system name.
TEST_F(PointLineTest, FieldCommasWhereverTheStepsFall) {
  std::vector<LineCase> cases;
  std::vector<std::string> names;
  // One name per length; as in the test above, the cases point into these strings and a
  // reallocation would break them.
  names.reserve(40);
  for (size_t length = 1; length <= 40; ++length) {
    // Holds five commas, so the next one, at offset length + 9, is the sixth and starts the speed
    // field; the seventh starts the flags. Lengths 1 to 40 move the sixth over offsets 10 to 49
    // and thus over all sixteen places in a step.
    const std::string head = ",1," + std::string(length, 'S') + ",T,U,1";
    names.push_back("system name of " + std::to_string(length) + " bytes");
    // Commas after the seventh belong to the flags and do not split fields. A long row of them
    // leaves just CM, while an empty speed in front of it keeps its own comma. The last line has a
    // speed of eleven digits, cut to nine without disturbing the flags behind it.
    cases.push_back({names.back().c_str(),
                     no_setup,
                     {{head + ",3,CM,XA", head + ",3,CM,XA"},
                      {head + ",3", head + ",3"},
                      {head + ",3,", head + ",3"},
                      {head, head + ","},
                      {head + ",3,,,,,,,,,,,,,,,,,,CM", head + ",3,CM"},
                      {head + ",,,,,,,,,,,,,,,,,,,CM", head + ",,CM"},
                      {head + ",12345678901,CM", head + ",123456789,CM"}},
                     ""});
  }
  run_cases(cases);
}

// The operator starts on the suspect character. In the first case Delete removes it, 'e' takes its
// place and Enter confirms, which gives "Cafe" and the second suspect byte; the walk goes on with
// that byte at column 12, where Enter alone accepts the replacement the mode proposes. In a
// negative mode, accepting keeps the character instead of dropping the line. Escape drops the line
// even in a mode that would repair it.
TEST_F(PointLineTest, QueryModeOffersTheFieldToTheOperator) {
  const std::string cafe = ",1,Sys,Caf\x82\x82,Sysop_Name,-Unpublished-,300";
  struct Case {
    const char* what;
    int suspect_mode;
    std::vector<int> keys;
    bool dropped;
    std::string out;
    std::vector<std::string> console;  // in this order
  } cases[] = {
      {"an edit goes on with the field as edited", 2, {kKeyDelete, 'e', kKeyEnter, kKeyEnter}, false,
       ",1,Sys,Cafe?,Sysop_Name,-Unpublished-,300",
       {report(1, "Warning: Suspect character '\x82' replaced by '?'.", cafe, 11), "Line edited: Cafe\x82\n",
        report(1, "Warning: Suspect character '\x82' replaced by '?'.", cafe, 12), "Line accepted by operator\n"}},
      {"an edit that removes the second character ends the walk", 2, {kKeyDelete, kKeyDelete, kKeyEnter}, false,
       ",1,Sys,Caf,Sysop_Name,-Unpublished-,300",
       {report(1, "Warning: Suspect character '\x82' replaced by '?'.", cafe, 11), "Line edited: Caf\n"}},
      {"accepted lines are kept in a skipping mode", -1, {kKeyEnter, kKeyEnter}, false, cafe,
       {report(1, "Warning: Suspect character '\x82'.", cafe, 11), "Line accepted by operator\n",
        report(1, "Warning: Suspect character '\x82'.", cafe, 12), "Line accepted by operator\n"}},
      {"a rejected line is dropped", 3, {kKeyEscape}, true, "",
       {report(1, "Warning: Suspect character '\x82' replaced by 'e'.", cafe, 11), "Line rejected by operator\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.console.clear();
    // Keys are handed out in this order, one answer or edit after another. They must all be used
    // up at the end, or fewer questions were asked than the case expects.
    platform.keys.assign(c.keys.begin(), c.keys.end());
    RunContext ctx{platform};
    ctx.settings.query_mode = true;
    ctx.settings.suspect_character_mode = static_cast<int16_t>(c.suspect_mode);
    ctx.settings.phone_file_mode = -1;
    std::string line = cafe;
    EXPECT_EQ(validate_point_line(ctx, ctx.validate, line, 1, 2, 280, 1) == Verdict::drop, c.dropped);
    if (!c.dropped) {
      EXPECT_EQ(line, c.out);
    }
    EXPECT_TRUE(platform.keys.empty());
    // The search resumes behind the last match, so the pieces must appear in this order, with
    // other console text allowed between them. Two reports on the same line differ in little more
    // than the caret, and this keeps one from matching twice.
    size_t at = 0;
    for (const std::string& piece : c.console) {
      at = platform.console.find(piece, at);
      // An ASSERT, because going on with npos would add the size of the piece to it and wrap
      // around to a small position.
      ASSERT_NE(at, std::string::npos) << piece << "\nin:\n" << platform.console;
      at += piece.size();
    }
    // That message belongs to a line dropped by the mode alone; here the operator decides, even in
    // the skipping mode and for the rejected line.
    EXPECT_EQ(platform.console.find("Offending line skipped"), std::string::npos);
  }
}

TEST(SuspectCharacterTable, PlainLetters) {
  struct Case {
    // Kept unsigned so that codes from 0x80 up stay positive where char is signed; the value is
    // cast to char for the call and to int for the failure message, which then shows a number.
    unsigned char code;
    char letter;
  } cases[] = {{0x80, 'C'}, {0x81, 'u'}, {0x87, 'c'}, {0x8E, 'A'}, {0x90, 'E'}, {0x92, 'A'}, {0x96, 'u'},
               {0x97, '?'}, {0x98, 'y'}, {0x99, 'O'}, {0x9A, 'U'}, {0x9B, 'c'}, {0x9C, '?'}, {0x9D, '?'},
               {0x9E, '?'}, {0x9F, 'f'}, {0xA0, 'a'}, {0xA4, 'n'}, {0xA5, 'N'}, {0xA6, '?'}, {0xE1, '?'},
               {0xFF, '?'}};
  for (const Case& c : cases) {
    EXPECT_EQ(plain_letter_for(static_cast<char>(c.code)), c.letter) << static_cast<int>(c.code);
  }
  // The table above is a sample; the total catches a letter added or lost at a code it does not
  // list.
  int with_letter = 0;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int code = kFirstSuspectCharacter; code < 256; ++code) {
    if (plain_letter_for(static_cast<char>(code)) != '?') ++with_letter;
  }
  EXPECT_EQ(with_letter, 34);
}

// The test looks at whole words: a suspect byte must be found at every
// position of fields shorter than, as long as and longer than a word.
TEST(SuspectCharacterTable, FoundAtEveryPositionOfEveryLength) {
  // Twenty bytes hold two eight-byte words and a rest of four, and length 0 checks that an empty
  // field is clean.
  for (size_t length = 0; length <= 20; ++length) {
    const std::string clean(length, 'z');
    EXPECT_FALSE(holds_suspect_character(clean)) << length;
    for (size_t at = 0; at < length; ++at) {
      // The lowest and the highest byte with the top bit set, and one in between.
      for (const char suspect : {'\x80', '\x82', '\xFF'}) {
        std::string text = clean;
        text[at] = suspect;
        EXPECT_TRUE(holds_suspect_character(text)) << length << " at " << at;
        // A view that ends before the byte does not see it.
        EXPECT_FALSE(holds_suspect_character(std::string_view(text).substr(0, at))) << length << " at " << at;
      }
    }
  }
  // 0x7F is the last code below the suspect range, and a control character such as 0x01 is not
  // suspect either.
  EXPECT_FALSE(holds_suspect_character(std::string_view("\x7F~ abc_XYZ,019\x01")));
}

// The width limits what is copied, not how far the position moves: "abcdef,x" with width 3 gives
// "abc" and 7, the place after the comma. Without a comma the result is the length of the line,
// and starting there yields an empty field and the same position, so a caller can go on taking
// fields past the end.
TEST(TakeField, SplitsAtCommasAndCuts) {
  struct Case {
    std::string line;
    size_t position;
    size_t width;
    std::string field;
    size_t next;
  } cases[] = {
      {",1,Sys", 0, 9, "", 1},        {",1,Sys", 1, 29, "1", 3},     {",1,Sys", 3, 64, "Sys", 6},
      {",1,Sys", 6, 64, "", 6},       {"abcdef,x", 0, 3, "abc", 7},  {"abcdef", 0, 3, "abc", 6},
      {",1,,x", 3, 64, "", 4},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that an empty field must clear the old content and a short one must
    // replace it, not add to it.
    std::string field = "old";
    EXPECT_EQ(take_field(c.line, c.position, field, c.width), c.next) << c.line << " @" << c.position;
    EXPECT_EQ(field, c.field) << c.line << " @" << c.position;
  }
}

}  // namespace
}  // namespace torvex::testing
