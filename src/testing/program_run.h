#pragma once

// Runs the real converter as a user starts it: in a directory of its own, with
// no arguments.

#include <string>

namespace quendrix {

struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not end by itself
  std::string stderrText;
};

// Runs `program` in `directory`.
ProgramRun RunProgramIn(const std::string& program, const std::string& directory);

}  // namespace quendrix
