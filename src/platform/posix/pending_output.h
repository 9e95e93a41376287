#pragma once

// The output file while it is being written, known to the signal handlers:
// a run ended by SIGINT, SIGTERM or SIGHUP removes it before it goes, so that
// an interrupted job leaves no partial file of its own behind.

#include <signal.h>

namespace quendrix {

// Holds SIGINT, SIGTERM and SIGHUP back while it lives: a file created and
// remembered under it cannot be left behind by a signal that falls between
// the two.
class RemovalSignalsHeld {
 public:
  RemovalSignalsHeld();
  ~RemovalSignalsHeld();
  RemovalSignalsHeld(const RemovalSignalsHeld&) = delete;
  RemovalSignalsHeld& operator=(const RemovalSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Remembers `path` as the file being written (one at a time).
void RememberPendingOutput(const char* path);
// Forgets it: it has been renamed into place or removed.
void ForgetPendingOutput();
// True when `path` is the file being written.
bool IsPendingOutput(const char* path);

// Installs the handlers of SIGINT, SIGTERM and SIGHUP that remove the file
// being written and then end the process by the same signal. A signal that
// the process was started with ignored (nohup) stays ignored.
void RemovePendingOutputOnSignals();

}  // namespace quendrix
