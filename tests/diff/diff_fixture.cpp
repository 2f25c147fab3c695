/*
 * Puts both lists on disk for a test, runs the generator on the fixture's context and reads files
 * back as text.
 */
#include "diff/diff_fixture.h"

#include "diff/diff_oracle.h"
#include "diff/difference_file.h"
#include "platform/text_file.h"
#include "base/fatal.h"

namespace torvex::testing {

void DiffFixture::write_lists(const std::vector<std::string>& old_body, const std::vector<std::string>& new_body,
                              const std::string& old_header) const {
  dir.write("P28-LIST.271", make_list_bytes(old_header, old_body));
  dir.write("P28-LIST.278", make_list_bytes(kNewHeader, new_body));
}

int DiffFixture::run_diff() {
  try {
    write_difference_file(ctx, ctx.list);
  } catch (const FatalExit& exit) {
    // A fatal problem surfaces as a FatalExit, so 0 means that write_difference_file returned
    // normally, with or without a file written.
    return exit.code;
  }
  return 0;
}

std::string DiffFixture::list_text(const std::string& name) {
  std::string text;
  EXPECT_TRUE(read_text_file(platform, dir.file(name), &text)) << name;
  return text;
}


}  // namespace torvex::testing
