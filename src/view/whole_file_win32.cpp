#include "view/whole_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace quendrix::view {

// The file's kind is asked of the opened file before anything is read, so
// that a device name such as CON or a pipe is refused instead of waited on.
bool ReadWholeFile(const std::string& path, FileBytes& bytes,
                   std::string& error) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return Fail(error, std::strerror(errno));
  std::string reason;
  struct _stat64 info;
  if (::_fstat64(::_fileno(in), &info) != 0) {
    reason = std::strerror(errno);
  } else if ((info.st_mode & _S_IFMT) == _S_IFDIR) {
    reason = std::strerror(EISDIR);
  } else if ((info.st_mode & _S_IFMT) != _S_IFREG || info.st_size < 0) {
    reason = "not a regular file";
  } else {
    const size_t size = static_cast<size_t>(info.st_size);
    if (ReserveFileBytes(size, bytes, reason)) {
      // Up to the length told at opening; a file that shrinks meanwhile
      // gives what it still holds.
      bytes.size = std::fread(bytes.data.get(), 1, size, in);
      if (std::ferror(in)) reason = std::strerror(errno);
    }
  }
  std::fclose(in);
  return reason.empty() || Fail(error, reason);
}

}  // namespace quendrix::view
