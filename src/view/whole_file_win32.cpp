#include "view/whole_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace quendrix::view {

// The file's kind is asked of the opened file before anything is read, so
// that a device name such as CON or a pipe is refused instead of waited on.
std::string ReadWholeFile(const std::string& path, FileBytes& bytes) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return std::strerror(errno);
  std::string error;
  struct _stat64 info;
  if (::_fstat64(::_fileno(in), &info) != 0) {
    error = std::strerror(errno);
  } else if ((info.st_mode & _S_IFMT) == _S_IFDIR) {
    error = std::strerror(EISDIR);
  } else if ((info.st_mode & _S_IFMT) != _S_IFREG || info.st_size < 0) {
    error = "not a regular file";
  } else {
    const size_t size = static_cast<size_t>(info.st_size);
    error = ReserveFileBytes(size, bytes);
    if (error.empty()) {
      // Up to the length told at opening; a file that shrinks meanwhile
      // gives what it still holds.
      bytes.size = std::fread(bytes.data.get(), 1, size, in);
      if (std::ferror(in)) error = std::strerror(errno);
    }
  }
  std::fclose(in);
  return error;
}

}  // namespace quendrix::view
