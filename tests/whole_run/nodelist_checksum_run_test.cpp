// Whole runs over a nodelist whose first line carries its checksum: a copy
// cut short is not taken for the whole nodelist.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/format_text.h"
#include "support/list_bytes.h"
#include "support/whole_run.h"

namespace torvex::testing {
namespace {

using namespace std::string_literals;

// The two bosses match nodes 1 and 2 of the body below. A cut before ",2" takes away node 2 alone,
// so a run that uses the cut nodelist drops Point_Two and keeps Point_One, while a run that uses
// no nodelist keeps both.
const char* const kSegment =
    "Boss,2:280/1\r\n"
    ",1,Point_One,Town,Joe_Doe,-Unpublished-,300,XA\r\n"
    "Boss,2:280/2\r\n"
    ",1,Point_Two,Town,Jim_Roe,-Unpublished-,300,XA\r\n";

// The nodelist after its first line; the run cuts it before ",2".
const char* const kBody =
    ";A\r\n"
    "Zone,2,Europe,Town,Zone_Coordinator,-Unpublished-,300,XA\r\n"
    "Host,280,Net_280,Town,Net_Coordinator,-Unpublished-,300,XA\r\n"
    ",1,Node_One,Town,Joe_Doe,-Unpublished-,300,XA\r\n"
    ",2,Node_Two,Town,Jim_Roe,-Unpublished-,300,XA\r\n";

// The checksum covers only what follows this line, so the line can be built after the sum is
// known. It is padded to five digits: 42 becomes "00042".
std::string header_line(uint16_t checksum) {
  return format_text(";A Nodelist for Friday, May 9, 2014 -- Day number 129 : %05u\r\n", checksum);
}

// The nodelist as a nodelist compiler writes it: the CRC of the body in the
// first line, an end-of-file mark after the body.
std::string whole_nodelist(const std::string& body) { return header_line(bitwise_crc(body)) + body + "\x1A"; }

// Applied after the checksum was computed, so the first line still carries the CRC of the text
// with CRLF ends. The LF cases pass only if the run arrives at that same value from the shorter
// bytes.
std::string with_lf_ends(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The part of a nodelist up to the line of node 2 (a copy still being made).
std::string cut_before_node_two(const std::string& nodelist) { return nodelist.substr(0, nodelist.find(",2,Node")); }

// Looks the list up by its stem because the extension varies with the run. With no list there the
// result is empty, so the searches in the test fail with the case's name instead of throwing.
std::string written_list(const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("P28-LIST.")) return dir.read(name);
  }
  return "";
}

TEST(NodelistChecksumRun, CutNodelistIsNotUsed) {
  const std::string body(kBody);
  const std::string whole = whole_nodelist(body);
  // The s suffix keeps the bytes after the NUL; as a plain C string the comment would end at ";A"
  // and the case would test nothing.
  const std::string nul_comment_body = ";A\0 comment with a NUL byte\r\n"s + body;
  // The stale rows add 1 to the true CRC and cast back to 16 bits, so 65535 wraps to 0 and the
  // value still differs from the right one.
  struct Case {
    const char* what;
    std::string nodelist;
    std::map<std::string, std::string> env;
    std::vector<int> keys;
    // In rows with status 97 the two list fields, checked and node_two_listed, are never compared,
    // because the loop moves on before it reads a list.
    int status;
    bool checksum_wrong;  // problem 65 and the Continue question
    bool checked;         // the list names the nodelist it was checked against
    bool node_two_listed;
  } cases[] = {
      {"whole nodelist", whole, {}, {}, 0, false, true, true},
      {"whole nodelist with LF line ends", with_lf_ends(whole), {}, {}, 0, false, true, true},
      {"whole nodelist without end-of-file mark", whole.substr(0, whole.size() - 1), {}, {}, 0, false, true, true},
      {"bytes after the end-of-file mark", whole + "garbage\r\n", {}, {}, 0, false, true, true},
      {"a NUL byte in a comment", whole_nodelist(nul_comment_body), {},
       {}, 0, false, true, true},
      {"cut nodelist, closed input", cut_before_node_two(whole), {}, {}, 97, true, false, false},
      {"cut nodelist, operator stops", cut_before_node_two(whole), {}, {'n'}, 97, true, false, false},
      {"cut nodelist, operator goes on", cut_before_node_two(whole), {}, {'y'}, 0, true, false, true},
      {"cut nodelist with LF line ends", with_lf_ends(cut_before_node_two(whole)), {}, {}, 97, true, false, false},
      {"stale checksum", header_line(static_cast<uint16_t>(bitwise_crc(body) + 1)) + body + "\x1A", {}, {}, 97,
       true, false, false},
      {"stale checksum, check switched off", header_line(static_cast<uint16_t>(bitwise_crc(body) + 1)) + body,
       {{"TORVEX_VERIFY", "0"}}, {}, 0, false, true, true},
      {"cut nodelist, check switched off", cut_before_node_two(whole), {{"TORVEX_VERIFY", "off"}}, {}, 0, false,
       true, false},
      {"first line without checksum", ";A Region 28\r\n" + cut_before_node_two(body), {}, {}, 0, false, true,
       false},
  };
  // Each case gets its own directory and platform, so no log, list or console text of one case can
  // satisfy the searches of the next.
  for (const Case& c : cases) {
    FakePlatform platform;
    TempDir dir;
    dir.write("SEG.LST", kSegment);
    dir.write("NODELIST.129", c.nodelist);
    platform.env = c.env;
    platform.keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(run_in(dir, platform, {"l", "-a", "-h", "-t", "-d", "k=1", "n=NODELIST", "i=SEG.LST"}), c.status)
        << c.what << "\n" << platform.console;

    std::string log = strip_log_stamps(dir.read("TORVEX.LOG"));
    // The leading newline ties the match to the start of a log line.
    bool wrong = log.find("\n? Nodelist checksum wrong: NODELIST.129\r\n") != std::string::npos;
    EXPECT_EQ(wrong, c.checksum_wrong) << c.what << "\n" << log;
    bool asked = platform.console.find("Continue without bossless point check? (Y/N) ") != std::string::npos;
    // The question is expected even when no key is supplied: closed input ends the run only after
    // it was asked.
    EXPECT_EQ(asked, c.checksum_wrong) << c.what;
    // Rules out that the nodelist went unused merely because it was not found.
    EXPECT_EQ(log.find("Can't find"), std::string::npos) << c.what << "\n" << log;
    if (c.checksum_wrong) {
      // The statuses the reading had set count for nothing: no orphan report.
      EXPECT_EQ(log.find("bosses read."), std::string::npos) << c.what << "\n" << log;
      EXPECT_EQ(log.find("Orphaned points found:"), std::string::npos) << c.what << "\n" << log;
    }
    if (c.status != 0) {
      EXPECT_NE(log.find("? User abort or timeout.\r\n? Torvex aborted.\r\n"), std::string::npos) << c.what;
      continue;
    }
    std::string list = written_list(dir);
    bool checked = list.find(";S Checked against nodelist : NODELIST.129\r\n") != std::string::npos;
    EXPECT_EQ(checked, c.checked) << c.what << "\n" << list;
    // Node 1 stands before the cut, so its point must be listed in every run that completes,
    // whether or not the nodelist was used.
    EXPECT_NE(list.find("\r\nBoss,2:280/1\r\n,1,Point_One,"), std::string::npos) << c.what << "\n" << list;
    bool node_two = list.find("\r\nBoss,2:280/2\r\n,1,Point_Two,") != std::string::npos;
    EXPECT_EQ(node_two, c.node_two_listed) << c.what << "\n" << list;
  }
}

}  // namespace
}  // namespace torvex::testing
