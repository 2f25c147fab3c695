/*
 * Makes a randomly named directory under the system's temporary one, fills and empties it on
 * request, and deletes it on destruction.
 */
#include <fstream>
#include <random>

#include "support/fuzz_input.h"

namespace torvex::fuzzing {

WorkDirectory::WorkDirectory() {
  std::random_device random;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("torvex-fuzz-" + std::to_string(random()));
    // False means the name already exists, so another number is drawn; other failures throw.
    if (std::filesystem::create_directory(path_)) break;
  }
}

WorkDirectory::~WorkDirectory() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

void WorkDirectory::write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WorkDirectory::clear() const {
  // Only the entries go; the directory itself stays, so path_ remains usable.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
}

}  // namespace torvex::fuzzing
