// Control characters in a line handed to the field checks: each becomes "?"
// before the line is split, reported as a suspect character in caret notation.
#include "validate/control_character_check.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "validate/line_cases.h"

namespace torvex::testing {
namespace {

using ControlCharacterTest = ValidateFixture;

const std::string kRest = ",Lisse,Jan_Smit,-Unpublished-,300";

// Only the message text; report() puts the line number, the echo and the caret around it.
std::string replaced(const char* notation) {
  return std::string("Warning: Suspect character '") + notation + "' replaced by '?'.";
}

TEST_F(ControlCharacterTest, EveryControlCharacterBecomesAQuestionMarkWhateverTheMode) {
  std::vector<LineCase> cases;
  std::vector<std::string> names;
  // The cases keep c_str() pointers into these strings, so the vector must not reallocate while it
  // fills: that would leave them dangling. The loop adds 32 names, within the 33 reserved.
  names.reserve(33);
  // 1 to 31 stand for themselves; 32 is the space, no control character, so that turn tests 127
  // instead.
  for (int code = 1; code <= 32; ++code) {
    const char control = static_cast<char>(code == 32 ? 127 : code);
    // Caret notation adds 64 to the code: 1 gives ^A, 27 gives ^[. For 127 the sum would leave
    // ASCII, hence the ^? written out.
    const std::string notation = code == 32 ? "^?" : std::string("^") + static_cast<char>(code + '@');
    const std::string line = ",1,Bad" + std::string(1, control) + "Sys" + kRest;
    const std::string repaired = ",1,Bad?Sys" + kRest;
    names.push_back("code " + std::to_string(code == 32 ? 127 : code));
    // ",1,Bad" fills columns 1 to 6, so the caret belongs in column 7.
    cases.push_back({names.back().c_str(), no_setup, {{line, repaired}},
                     report(1, replaced(notation.c_str()), repaired, 7)});
  }
  run_cases(cases);
}

TEST_F(ControlCharacterTest, ModesFieldsAndSeveralCharacters) {
  // The echoes pin down the order of work. With two control characters, the first report already
  // shows both as "?", so the replacing is done before any reporting. In the Caf case the control
  // character in column 8 is reported before the byte \x82 in column 7, which both echoes still
  // show: the whole line is searched for control characters before the field checks start. A
  // negative mode still reports the repaired line and only then drops it.
  run_cases({
      {"mode 0 replaces them too", [](Settings& s) { s.suspect_character_mode = 0; },
       {{",1,Bad\x1bSys" + kRest, ",1,Bad?Sys" + kRest}}, report(1, replaced("^["), ",1,Bad?Sys" + kRest, 7)},
      {"mode 3 replaces them by '?', having no letter for them", [](Settings& s) { s.suspect_character_mode = 3; },
       {{",1,Bad\x1bSys" + kRest, ",1,Bad?Sys" + kRest}}, report(1, replaced("^["), ",1,Bad?Sys" + kRest, 7)},
      {"a negative mode skips the line", [](Settings& s) { s.suspect_character_mode = -1; },
       {{",1,Bad\x1bSys" + kRest, "", true}},
       report(1, replaced("^["), ",1,Bad?Sys" + kRest, 7) + "Offending line skipped\n"},
      {"each one with the caret at its own column",
       no_setup,
       {{",1,Bad\x1b]0;pwned\x07Sys" + kRest, ",1,Bad?]0;pwned?Sys" + kRest}},
       report(1, replaced("^["), ",1,Bad?]0;pwned?Sys" + kRest, 7) +
           report(1, replaced("^G"), ",1,Bad?]0;pwned?Sys" + kRest, 16)},
      {"before the byte from 128 up of the same field", no_setup,
       {{",1,Caf\x82\x01" + kRest, ",1,Caf??" + kRest}},
       report(1, replaced("^A"), ",1,Caf\x82?" + kRest, 8) +
           report(1, "Warning: Suspect character '\x82' replaced by '?'.", ",1,Caf\x82?" + kRest, 7)},
      {"in a field that gets no text check", no_setup,
       {{",1,Sys,Town,Jan_Smit,-Unpublished-,300,CM\x7f", ",1,Sys,Town,Jan_Smit,-Unpublished-,300,CM?"}},
       report(1, replaced("^?"), ",1,Sys,Town,Jan_Smit,-Unpublished-,300,CM?", 42)},
      {"in a Boss line", no_setup,
       {{"Boss,2:280/1,Sys\x1b[2J,Town,Boss_Name,-Unpublished-,300",
         "Boss,2:280/1,Sys?[2J,Town,Boss_Name,-Unpublished-,300"}},
       report(1, replaced("^["), "Boss,2:280/1,Sys?[2J,Town,Boss_Name,-Unpublished-,300", 17)},
  });
}

// In query mode the operator gets the whole line with the character already
// replaced, the cursor on it and at most 250 characters to make of it.
TEST_F(ControlCharacterTest, QueryModeOffersTheWholeLine) {
  // ",1,A" and the control character make 5 characters, so 245 from here give a line of exactly
  // 250 and 244 one of 249. In the full line the refused 'y' still ends in "Line edited", though
  // the text is as it was offered; with 249 the 'y' goes in before the "?", where the cursor
  // stands.
  const std::string long_rest = "," + std::string(250, 'x');
  struct Case {
    const char* what;
    std::string line;
    std::vector<int> keys;
    bool dropped;
    // Compared only when the line is kept.
    std::string result;
    std::string console;
  } cases[] = {
      {"accepted", ",1,Bad\x1bSys" + kRest, {kKeyEnter}, false, ",1,Bad?Sys" + kRest,
       report(1, replaced("^["), ",1,Bad?Sys" + kRest, 7) + "Line accepted by operator\n"},
      {"rejected", ",1,Bad\x1bSys" + kRest, {'x', kKeyEscape}, true, "",
       report(1, replaced("^["), ",1,Bad?Sys" + kRest, 7) + "Line rejected by operator\n"},
      {"an edit is looked at again from the start", ",1,A\x01\x02" "B" + kRest, {kKeyDelete, kKeyEnter, kKeyEnter},
       false, ",1,A?B" + kRest,
       report(1, replaced("^A"), ",1,A??B" + kRest, 5) + "Line edited: ,1,A?B" + kRest + "\n" +
           report(1, replaced("^B"), ",1,A?B" + kRest, 5) + "Line accepted by operator\n"},
      {"nothing is typed into a line of 250 characters", ",1,A\x01" + long_rest.substr(0, 245), {'y', kKeyEnter},
       false, ",1,A?" + long_rest.substr(0, 245),
       report(1, replaced("^A"), ",1,A?" + long_rest.substr(0, 245), 5) + "Line edited: ,1,A?" +
           long_rest.substr(0, 245) + "\n"},
      {"a line of 249 takes one more", ",1,A\x01" + long_rest.substr(0, 244), {'y', kKeyEnter}, false,
       ",1,Ay?" + long_rest.substr(0, 244),
       report(1, replaced("^A"), ",1,A?" + long_rest.substr(0, 244), 5) + "Line edited: ,1,Ay?" +
           long_rest.substr(0, 244) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.console.clear();
    // Two control characters can need two rounds of keys: Delete takes out the first "?" and Enter
    // ends that edit, then ^B is reported in column 5, where it has moved, and the last Enter
    // accepts it.
    platform.keys.assign(c.keys.begin(), c.keys.end());
    RunContext ctx{platform};
    ctx.settings.query_mode = true;
    std::string line = c.line;
    // Called directly, not through validate_point_line, so no field check can add reports of its
    // own to the console.
    EXPECT_EQ(replace_control_characters(ctx, line, 1) == Verdict::drop, c.dropped);
    if (!c.dropped) {
      EXPECT_EQ(line, c.result);
    }
    EXPECT_EQ(platform.console, c.console);
    // A key left over means that fewer prompts came, or that one ended sooner, than the case
    // expects.
    EXPECT_TRUE(platform.keys.empty());
  }
}

}  // namespace
}  // namespace torvex::testing
