// The conversion of a FidoUser list into a boss format file by the outside
// converter named by the PcMerge path.
#pragma once

#include <string>
#include <vector>

namespace torvex {

struct RunServices;

// The converter's argument list for a source and target name in the
// segment's directory and the nodelist name (the none mark gives "n=").
std::vector<std::string> converter_arguments(const std::string& source, const std::string& target,
                                             const std::string& nodelist_name);

// Runs the converter in the segment's directory, with the log closed while it
// runs, and writes the ".STL" file beside the segment. Problems 19, 4 and 96
// end the run; on return the conversion has succeeded (exit status 0 to 10).
void convert_fidouser_list(RunServices& ctx, const std::string& segment_path);

}  // namespace torvex
