#include "view/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace quendrix::view {

// The file is opened without waiting: a FIFO or a device would otherwise
// block in the opening or in a read; such files are refused.
bool ReadWholeFile(const std::string& path, FileBytes& bytes,
                   std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Fail(error, std::strerror(errno));
  std::string reason;
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    reason = std::strerror(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
  } else {
    const size_t size = static_cast<size_t>(info.st_size);
    if (ReserveFileBytes(size, bytes, reason)) {
      // Up to the length told at opening; a file that shrinks meanwhile
      // gives what it still holds.
      while (bytes.size < size) {
        const ssize_t got = ::read(fd, bytes.data.get() + bytes.size, size - bytes.size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
          reason = std::strerror(errno);  // EAGAIN too: it would have waited
          break;
        }
        if (got == 0) break;
        bytes.size += static_cast<size_t>(got);
      }
    }
  }
  ::close(fd);
  return reason.empty() || Fail(error, reason);
}

}  // namespace quendrix::view
