#include "testing/program_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "testing/scratch_directory.h"

namespace quendrix {

ProgramRun RunProgramIn(const std::string& program, const std::string& directory) {
  // Standard error goes to a file of a directory of its own, so that the
  // program finds nothing in its directory that the test did not put there.
  const ScratchDirectory scratch;
  const std::string errors = scratch.File("stderr");
  const std::string command = "cd '" + directory + "' && '" + program + "' 2> '" + errors + "'";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errors, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  run.stderrText = text.str();
  return run;
}

}  // namespace quendrix
