/*
 * Decides from the arguments after the program name whether the job runs, and answers help,
 * version and wrong arguments itself. AnswerCommandLine turns argv into views, asks
 * ReadCommandLine which of the four actions they ask for, and then either returns nothing so the
 * caller runs the job, or writes a text and returns the exit status. The help, version and usage
 * texts are built on each call from one program name, and the usage text also ends the help and
 * the error message.
 */
#include "app/command_line.h"

#include <vector>

namespace quendrix {
namespace {

// Every text here starts from this name, and the version test of the real program matches the
// literal "quendrix (Quendrix) x.y.z", so changing it breaks that test.
constexpr const char* kProgram = "quendrix";

// Writes all of `text`; false when the stream could not take it.
bool WriteAll(std::FILE* stream, const std::string& text) {
  // The flush is part of the check because buffered output can fail only when flushed, as on
  // /dev/full, where the test expects exit status 1; through && the flush is skipped once fwrite
  // already came up short.
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

// Only an empty list or exactly one of the two exact strings is accepted; "--help --version",
// "-h", "--HELP", "--help=1" and an empty string all become kUsageError.
CommandLineAction ReadCommandLine(std::span<const std::string_view> args) {
  if (args.empty()) return CommandLineAction::kRunJob;
  if (args.size() == 1 && args[0] == "--help") return CommandLineAction::kHelp;
  if (args.size() == 1 && args[0] == "--version") return CommandLineAction::kVersion;
  return CommandLineAction::kUsageError;
}

// With the name "quendrix" this yields "Usage: quendrix\n       quendrix --help | --version\n";
// the seven spaces line the second name up under the first, after the seven characters of "Usage:
// ".
std::string UsageText() {
  return std::string("Usage: ") + kProgram + "\n       " + kProgram +
         " --help | --version\n";
}

std::string HelpText() {
  return UsageText() +
         "\n"
         "Converts the Windows bitmaps of the job in the current directory "
         "into one\n"
         "file, Image.img, of 1-bit pictures laid out column by column. The "
         "job is\n"
         "configured by Tavik.cmd there: its section [Convert] names the link "
         "definition\n"
         "file that lists the bitmaps (CtrlFile) and can leave out the "
         "pictures'\n"
         "headers (NoHeader=1). An old Image.img is deleted first. Problems "
         "are reported\n"
         "on standard error, in Japanese; the job always ends with exit "
         "status 0.\n"
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Any other argument is refused with exit status 2, and no file is "
         "touched.\n";
}

// QUENDRIX_VERSION is joined by string-literal concatenation, so the build must define it as a
// string literal.
std::string VersionText() {
  return std::string(kProgram) + " (Quendrix) " QUENDRIX_VERSION "\n";
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv,
                                     std::FILE* out, std::FILE* err) {
  // argv[0] is skipped; with argc 0 the range is empty, read as no arguments, so the job runs.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0),
                                           argv + (argc > 0 ? argc : 0));
  switch (ReadCommandLine(args)) {
    case CommandLineAction::kRunJob:
      return std::nullopt;
    case CommandLineAction::kHelp:
      return WriteAll(out, HelpText()) ? 0 : 1;
    case CommandLineAction::kVersion:
      return WriteAll(out, VersionText()) ? 0 : 1;
    case CommandLineAction::kUsageError:
      break;
  }
  // Name the argument that is wrong: the first one that is not an option
  // of its own, or else the one beside it.
  std::string_view wrong = args.size() > 1 ? args[1] : args[0];
  for (std::string_view arg : args) {
    if (arg != "--help" && arg != "--version") {
      wrong = arg;
      break;
    }
  }
  // Unlike help and version, a failed write here does not change the status: the result is
  // kExitUsage either way.
  WriteAll(err, std::string(kProgram) + ": unexpected argument '" +
                    std::string(wrong) + "'\n" + UsageText());
  return kExitUsage;
}

}  // namespace quendrix
