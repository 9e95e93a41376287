#include "platform/posix/pending_output.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace quendrix {
namespace {

// A copy of the path on the heap. A handler may read it at any moment; the
// program has one thread, so a handler runs either before a change of the
// pointer or after it, never while the copy it points to is freed.
std::atomic<char*> pendingPath{nullptr};

void RemoveAndEnd(int signalNumber) {
  if (char* path = pendingPath.load()) ::unlink(path);
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

}  // namespace

RemovalSignalsHeld::RemovalSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  sigaddset(&held, SIGHUP);
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

RemovalSignalsHeld::~RemovalSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void RememberPendingOutput(const char* path) {
  ForgetPendingOutput();
  const size_t size = std::strlen(path) + 1;
  auto* copy = static_cast<char*>(std::malloc(size));
  if (copy == nullptr) return;  // no removal on a signal; the job goes on
  std::memcpy(copy, path, size);
  pendingPath.store(copy);
}

void ForgetPendingOutput() { std::free(pendingPath.exchange(nullptr)); }

bool IsPendingOutput(const char* path) {
  const char* pending = pendingPath.load();
  return pending != nullptr && std::strcmp(pending, path) == 0;
}

void RemovePendingOutputOnSignals() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signalNumber, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = &RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    // The other two wait while the file is removed.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGHUP);
    ::sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace quendrix
