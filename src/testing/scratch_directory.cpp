#include "testing/scratch_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace quendrix {

ScratchDirectory::ScratchDirectory() {
  std::error_code error;
  std::string pattern =
      (std::filesystem::temp_directory_path(error) / "quendrix-test.XXXXXX").string();
  if (error || ::mkdtemp(pattern.data()) == nullptr) return;
  const std::filesystem::path real = std::filesystem::canonical(pattern, error);
  path_ = error ? pattern : real.string();
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace quendrix
