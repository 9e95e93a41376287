/*
 * Creates a uniquely named directory under the system temporary directory and removes it with its
 * contents when the object goes; File joins names onto it.
 */
#include "testing/scratch_directory.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace quendrix {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) return;
  // A name no other test, run or process holds: made, not merely looked for.
  std::random_device seed;
  std::mt19937_64 names(seed());
  // create_directory fails on a name already taken, so up to 100 random names are tried. If all of
  // them fail, path_ stays empty.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path path = base / ("quendrix-test-" + std::to_string(names() % 1000000000000u));
    if (fs::create_directory(path, error)) {
      path_ = path.string();
      return;
    }
  }
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

std::string ScratchDirectory::File(const std::string& name) const {
  return (fs::path(path_) / name).string();
}

}  // namespace quendrix
