#include "platform/posix/start_up.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/pending_output.h"

namespace quendrix {

bool PrepareProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the one just found closed.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened != fd) {
      if (opened >= 0) ::close(opened);
      return false;
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  RemovePendingOutputOnSignals();
  return true;
}

}  // namespace quendrix
