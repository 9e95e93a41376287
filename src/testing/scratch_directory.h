#pragma once

// A fresh directory of its own under the system's temporary directory, for
// the tests that need real files; removed with everything in it when the
// object goes.

#include <string>

namespace quendrix {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The directory's absolute path; empty if none could be made.
  const std::string& Path() const { return path_; }
  // A name in the directory, joined with the system's separator.
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace quendrix
