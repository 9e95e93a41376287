/*
 * Tests the argument reading twice: directly through ReadCommandLine on a table of argument lists,
 * and through the built program started by the shell in a prepared job directory. That directory
 * holds a control file, a definition list naming a bitmap that does not exist, and an Image.img
 * containing "old", so any run that reached the job would change it. Each answered or refused
 * command is checked for its exit status, its exact standard output and error, and a directory
 * left exactly as SetUp made it.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "testing/scratch_directory.h"

namespace quendrix {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, WhatTheArgumentsAskFor) {
  struct Case {
    std::vector<std::string_view> args;
    CommandLineAction action;
  };
  // Near misses of the two options (a short form, an attached value, other case, a lone "--") must
  // all be refused, as must the two options together and an option followed by anything.
  const Case cases[] = {
      {{}, CommandLineAction::kRunJob},
      {{"--help"}, CommandLineAction::kHelp},
      {{"--version"}, CommandLineAction::kVersion},
      {{""}, CommandLineAction::kUsageError},
      {{"-h"}, CommandLineAction::kUsageError},
      {{"--help=1"}, CommandLineAction::kUsageError},
      {{"--HELP"}, CommandLineAction::kUsageError},
      {{"--"}, CommandLineAction::kUsageError},
      {{"Image.img"}, CommandLineAction::kUsageError},
      {{"--help", "--version"}, CommandLineAction::kUsageError},
      {{"--version", "x"}, CommandLineAction::kUsageError},
  };
  for (const Case& c : cases) {
    std::string joined;
    // Brackets make an empty argument visible in a failure message: {""} prints " []" while {}
    // prints nothing.
    for (std::string_view a : c.args) joined += " [" + std::string(a) + "]";
    EXPECT_EQ(ReadCommandLine(c.args), c.action) << joined;
  }
}

// The real program, started with arguments in a job directory that would
// otherwise lose its Image.img.
class ProgramArgumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.Path().empty());
    dir_ = fs::path(scratch_.Path()) / "job";
    fs::create_directories(dir_);
    std::ofstream(dir_ / "Tavik.cmd") << "[Convert]\nCtrlFile=list.txt\n";
    // A missing bitmap gives the job a message on standard error, which NoArgumentsRunTheJob looks
    // for to tell that the job ran.
    std::ofstream(dir_ / "list.txt") << "load missing.bmp\n";
    std::ofstream(dir_ / "Image.img") << "old";
  }

  struct Run {
    int status = -1;
    std::string out;
    std::string err;
  };

  Run Start(const std::string& args, const std::string& redirectOut = "") {
    const fs::path out = fs::path(scratch_.Path()) / "out";
    const fs::path err = fs::path(scratch_.Path()) / "err";
    // args is pasted into the shell command unquoted, so one string can carry several arguments or
    // a quoted empty one ("''"). Output goes to files beside the job directory, not in it, so
    // ExpectUntouched's count is not disturbed.
    const std::string command =
        "cd '" + dir_.string() + "' && '" QUENDRIX_BINARY "' " + args + " > " +
        (redirectOut.empty() ? "'" + out.string() + "'" : redirectOut) + " 2> '" +
        err.string() + "'";
    const int raw = std::system(command.c_str());
    Run run;
    // A program ended by a signal gives -1, which matches no expected status.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    fs::remove(out);
    fs::remove(err);
    return run;
  }

  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The job directory as the test made it: nothing deleted, nothing added.
  void ExpectUntouched() {
    EXPECT_TRUE(fs::exists(dir_ / "Image.img"));
    EXPECT_EQ(Slurp(dir_ / "Image.img"), "old");
    // Three entries: Tavik.cmd, list.txt and Image.img from SetUp; any added file, such as a
    // temporary output, fails this.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
  }

  ScratchDirectory scratch_;
  fs::path dir_;
};

TEST_F(ProgramArgumentsTest, HelpAndVersionPrintAndTouchNothing) {
  const Run help = Start("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, HelpText());
  EXPECT_EQ(help.err, "");
  ExpectUntouched();

  const Run version = Start("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, VersionText());
  EXPECT_TRUE(std::regex_match(version.out,
                               std::regex("quendrix \\(Quendrix\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  EXPECT_EQ(version.err, "");
  ExpectUntouched();

  // Output that cannot be written is a failure, not a success.
  if (fs::exists("/dev/full")) {
    EXPECT_EQ(Start("--help", "/dev/full").status, 1);
    ExpectUntouched();
  }
}

TEST_F(ProgramArgumentsTest, AnyOtherArgumentIsRefusedWithTheUsage) {
  struct Case {
    const char* args;
    const char* named;
  };
  // Each name follows AnswerCommandLine's choice: the first argument that is neither option, or
  // else the second one, as "--version" in "--help --version".
  const Case cases[] = {
      {"-h", "-h"},
      {"''", ""},
      {"Image.img", "Image.img"},
      {"--help --version", "--version"},
      {"--version --verbose", "--verbose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Run run = Start(c.args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quendrix: unexpected argument '" + std::string(c.named) +
                           "'\n" + UsageText());
    ExpectUntouched();
  }
}

TEST_F(ProgramArgumentsTest, NoArgumentsRunTheJob) {
  const Run run = Start("");
  EXPECT_EQ(run.status, 0);
  // Only that the missing bitmap's name appears is checked, not the whole message.
  EXPECT_NE(run.err.find("missing.bmp"), std::string::npos) << run.err;
  EXPECT_NE(Slurp(dir_ / "Image.img"), "old");  // deleted, or written anew
}

}  // namespace
}  // namespace quendrix
