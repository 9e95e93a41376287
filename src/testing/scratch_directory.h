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

  // The directory's absolute path, with no symbolic link in it (the form the
  // program finds as its current directory); empty if none could be made.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace quendrix
