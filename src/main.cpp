/*
 * Prepares the process, answers any command line that ends the run with its own status, and
 * otherwise runs one conversion, then the application.
 */
#include <cstdio>

#include "app/command_line.h"
#include "app/quendrix_app.h"
#include "platform/posix/start_up.h"

int main(int argc, char** argv) {
  // A failed preparation ends the process with status 0.
  if (!quendrix::PrepareProcess()) return 0;
  if (const auto status = quendrix::AnswerCommandLine(argc, argv, stdout, stderr)) {
    return *status;
  }
  quendrix::CQuendrixApp app(quendrix::SystemPlatform());
  app.RunConversion();
  return app.Run();
}
