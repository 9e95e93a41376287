#pragma once

// What the POSIX program does before anything else, so that a job directory
// from anyone, started in any state, cannot turn the program against itself:
//
//   - descriptors 0, 1 and 2 that are closed are opened on /dev/null, so that
//     no file of the job (the output above all) can become standard error and
//     receive the messages;
//   - SIGPIPE is ignored: messages written into a closed pipe are lost, the
//     job is not;
//   - SIGINT, SIGTERM and SIGHUP remove the output being written.

namespace quendrix {

// False when the standard descriptors could not be made safe; the program
// must then do nothing.
bool PrepareProcess();

}  // namespace quendrix
