#pragma once

// The command line of the POSIX program. The converter is a batch tool
// configured by Tavik.cmd alone: with no arguments it runs its job in the
// current directory. `--help` and `--version` print and end the program, and
// any other argument is a mistake that ends it with the usage; neither
// touches a file, so that a stray argument never deletes an Image.img. (The
// Windows program reads no command line: it is started by double-click or by
// scripts that may pass arguments of their own.)

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quendrix {

enum class CommandLineAction { kRunJob, kHelp, kVersion, kUsageError };

inline constexpr int kExitUsage = 2;

// What the arguments after the program name ask for.
CommandLineAction ReadCommandLine(std::span<const std::string_view> args);

std::string HelpText();
std::string VersionText();
std::string UsageText();

// Answers the command line before the job: prints the help or the version on
// `out`, or the usage on `err`. Returns the exit status when the program is to
// end there (0; 1 when the help or version could not be written; kExitUsage),
// and nothing when it is to run its job.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv,
                                     std::FILE* out, std::FILE* err);

}  // namespace quendrix
