/*
 * Exercises PosixPlatform against real files in a scratch directory: which paths open for reading,
 * how small files are read within a limit, where seeks and reads land, that batched piece reads
 * match piece-by-piece ones, how files are created, renamed and removed, and that a signal removes
 * only the output still being written. The signal cases run in forked children, so the handlers
 * they install and the deaths they cause stay out of the test process. FIFOs and links to
 * /dev/zero stand for inputs that would block or never end.
 */
#include "platform/posix/posix_platform.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/posix/pending_output.h"
#include "testing/scratch_directory.h"

namespace quendrix {
namespace {

namespace fs = std::filesystem;

class PosixPlatformTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.File(name); }

  ScratchDirectory dir_;
  PosixPlatform platform_;
};

TEST_F(PosixPlatformTest, OnlyRegularFilesOpenForReading) {
  std::ofstream(Path("a.bin"), std::ios::binary) << "0123456789";
  fs::create_directory(Path("folder"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);  // opening it plainly would wait
  // The link is followed on opening; fstat then sees a character device, which OpenRegularFile
  // turns away just as it does /dev/null below.
  fs::create_symlink("/dev/zero", Path("zero"));
  EXPECT_NE(platform_.OpenForReading(Path("a.bin")), nullptr);
  for (const std::string& path : {Path("folder"), Path("none"), Path("fifo"), Path("zero"),
                                  std::string("/dev/null"), std::string()}) {
    EXPECT_EQ(platform_.OpenForReading(path), nullptr) << path;
  }
  // PathExists, unlike OpenForReading, accepts a directory: stat succeeds on any kind of file.
  EXPECT_TRUE(platform_.PathExists(Path("folder")));
  EXPECT_TRUE(platform_.PathExists(Path("a.bin")));
  EXPECT_FALSE(platform_.PathExists(Path("none")));
  EXPECT_FALSE(platform_.PathExists(""));
}

TEST_F(PosixPlatformTest, SmallFilesAreReadWholeWithinTheirLimit) {
  std::ofstream(Path("nine"), std::ios::binary) << "123456789";
  fs::create_directory(Path("folder"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", Path("zero"));
  fs::create_symlink(Path("gone"), Path("dangling"));
  const struct {
    std::string path;
    size_t limit;
    SmallFileStatus status;
    std::string bytes;
  } cases[] = {
      {Path("nine"), 9, SmallFileStatus::kRead, "123456789"},
      {Path("nine"), 8, SmallFileStatus::kUnreadable, ""},  // larger than the limit
      {Path("none"), 9, SmallFileStatus::kMissing, ""},
      {Path("none/Tavik.cmd"), 9, SmallFileStatus::kMissing, ""},
      {Path("nine/Tavik.cmd"), 9, SmallFileStatus::kMissing, ""},
      {Path("dangling"), 9, SmallFileStatus::kMissing, ""},
      {Path("folder"), 9, SmallFileStatus::kUnreadable, ""},
      {Path("fifo"), 9, SmallFileStatus::kUnreadable, ""},  // and no waiting for a writer
      {Path("zero"), 9, SmallFileStatus::kUnreadable, ""},  // endless: not a regular file
      {"/proc/self/status", 1, SmallFileStatus::kUnreadable, ""},  // tells size 0, holds more
  };
  // "none/Tavik.cmd" fails with ENOENT and "nine/Tavik.cmd" with ENOTDIR, since it treats a
  // regular file as a directory; ReadSmallFile reports both as kMissing. /proc/self/status with
  // limit 1 passes the size check because it tells 0, then the read asks for 2 bytes, gets both,
  // exceeds the limit and is cleared to kUnreadable with no bytes.
  for (const auto& c : cases) {
    const SmallFile file = platform_.ReadSmallFile(c.path, c.limit);
    EXPECT_EQ(file.status, c.status) << c.path << " " << c.limit;
    EXPECT_EQ(file.bytes, c.bytes) << c.path << " " << c.limit;
  }
}

TEST_F(PosixPlatformTest, SeeksAndReadsLandWhereAsked) {
  std::ofstream(Path("a.bin"), std::ios::binary) << "0123456789";
  std::unique_ptr<InputFile> file = platform_.OpenForReading(Path("a.bin"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), 10);
  char buffer[8] = {};
  // The same offset twice, forwards, backwards, and past the end.
  const struct {
    int64_t offset;
    size_t size;
    std::string expected;
  } steps[] = {{0, 3, "012"}, {3, 3, "345"}, {3, 2, "34"}, {1, 2, "12"},
               {8, 5, "89"},  {10, 4, ""},   {12, 4, ""},   {0, 1, "0"}};
  // After {0, 3} the position is 3, so the Seek(3) that follows is answered without lseek; {3, 2}
  // then goes back from 6, {8, 5} gets only the 2 bytes left, and {12, 4} seeks past the end,
  // which lseek allows, and reads 0.
  for (const auto& step : steps) {
    ASSERT_TRUE(file->Seek(step.offset)) << step.offset;
    int64_t got = file->Read(buffer, step.size);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(got)), step.expected) << step.offset;
  }
  // A negative offset is refused before any call into the system.
  EXPECT_FALSE(file->Seek(-1));
}

// Forwards seeks and reads only, so that ReadPieces is the interface's own,
// piece by piece.
class PieceByPiece : public InputFile {
 public:
  explicit PieceByPiece(InputFile& file) : file_(file) {}
  bool Seek(int64_t offset) override { return file_.Seek(offset); }
  int64_t Read(void* buffer, size_t size) override { return file_.Read(buffer, size); }
  int64_t Size() override { return file_.Size(); }

 private:
  // A reference: the wrapped file must outlive this object, as `file` does in the test below.
  InputFile& file_;
};

TEST_F(PosixPlatformTest, PiecesReadTogetherBringWhatPieceByPieceReadsBring) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>('A' + i % 26);
  std::ofstream(Path("a.bin"), std::ios::binary) << bytes;
  std::unique_ptr<InputFile> file = platform_.OpenForReading(Path("a.bin"));
  ASSERT_NE(file, nullptr);
  PieceByPiece single(*file);
  // Whole pieces, a last short piece, more pieces than one system call
  // takes, a read that runs past the end, one from the end, one beyond it.
  const struct {
    int64_t offset;
    size_t size;
    size_t piece;
    int64_t expected;
  } cases[] = {{0, 1000, 100, 1000}, {5, 333, 100, 333}, {0, 1000, 7, 1000},
               {900, 300, 64, 100},  {1000, 10, 4, 0},   {1200, 10, 4, 0},
               {3, 0, 10, 0}};
  // Both readers run the same cases, so the batched preadv path and the base ReadPieces must agree
  // byte for byte. With piece 7, 1000 bytes make 143 pieces, sent as 64, 64 and 15; {900, 300, 64}
  // asks 300 bytes in five pieces, gets the 100 that are left, and stops on the short read.
  for (InputFile* reader : {file.get(), static_cast<InputFile*>(&single)}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "offset " << c.offset << ", size " << c.size
                                        << ", piece " << c.piece);
      // Filled with '-' so that bytes beyond what was read can be checked as untouched.
      std::string buffer(c.size, '-');
      const int64_t got = reader->ReadPieces(c.offset, buffer.data(), c.size, c.piece);
      ASSERT_EQ(got, c.expected);
      if (got > 0) {
        EXPECT_EQ(buffer.substr(0, static_cast<size_t>(got)),
                  bytes.substr(static_cast<size_t>(c.offset), static_cast<size_t>(got)));
      }
      // Nothing beyond `got` may be written, not even into the pieces of a short read.
      EXPECT_EQ(buffer.substr(static_cast<size_t>(got)), std::string(c.size - got, '-'));
    }
  }
  // Pieces of no bytes would never end: refused.
  char ten[10];
  EXPECT_EQ(file->ReadPieces(0, ten, sizeof ten, 0), -1);
  EXPECT_EQ(single.ReadPieces(0, ten, sizeof ten, 0), -1);
  // The file's own position is where the reads left it, or unchanged.
  char one = 0;
  // Offset 26 holds 'A' again, since the bytes cycle every 26; reading it shows that Seek and Read
  // still land correctly after the piece reads.
  ASSERT_TRUE(file->Seek(26));
  ASSERT_EQ(file->Read(&one, 1), 1);
  EXPECT_EQ(one, 'A');
  // A negative offset answers -1 at once, before any read.
  EXPECT_EQ(file->ReadPieces(-1, &one, 1, 1), -1);
}

TEST_F(PosixPlatformTest, WritesRenamesAndRemoves) {
  std::unique_ptr<OutputFile> out = platform_.CreateForWriting(Path("tmp"));
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->Write("abc", 3));
  EXPECT_TRUE(out->Close());
  std::ofstream(Path("Image.img")) << "old";
  // The rename replaces the existing Image.img and, because CreateForWriting remembered tmp, also
  // forgets tmp as pending output.
  EXPECT_TRUE(platform_.RenameFile(Path("tmp"), Path("Image.img")));
  EXPECT_EQ(fs::file_size(Path("Image.img")), 3u);
  EXPECT_FALSE(platform_.PathExists(Path("tmp")));
  EXPECT_TRUE(platform_.RemoveFile(Path("Image.img")));
  // The second removal finds nothing and reports false.
  EXPECT_FALSE(platform_.RemoveFile(Path("Image.img")));
  fs::create_directory(Path("folder"));
  // O_EXCL fails on a name already taken, a directory included.
  EXPECT_EQ(platform_.CreateForWriting(Path("folder")), nullptr);
}

TEST_F(PosixPlatformTest, NewFilesAreCreatedOnlyUnderFreeNames) {
  // A file, a link to a file outside and a dangling link: none is opened.
  const fs::path outside = Path("outside");
  fs::create_directory(outside);
  std::ofstream(outside / "profile") << "mine";
  std::ofstream(Path("taken")) << "old";
  fs::create_symlink(outside / "profile", Path("link"));
  fs::create_symlink(outside / "new", Path("dangling"));
  // O_CREAT with O_EXCL fails on any existing name without following it, so neither link is
  // written through; the checks below show that the old file and the link target kept their sizes
  // and that the dangling target was not created.
  for (const char* name : {"taken", "link", "dangling"}) {
    EXPECT_EQ(platform_.CreateForWriting(Path(name)), nullptr) << name;
  }
  EXPECT_EQ(fs::file_size(Path("taken")), 3u);
  EXPECT_EQ(fs::file_size(outside / "profile"), 4u);
  EXPECT_FALSE(fs::exists(outside / "new"));
}

// Runs `job` in a child process and answers the signal that ended it (0 when
// it exited).
int SignalThatEnds(const std::function<void()>& job) {
  // In the child, `job` runs on a copy of the test's memory; _exit ends it without running the
  // exit handlers and destructors inherited from the test process.
  const pid_t child = ::fork();
  if (child == 0) {
    job();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A job that returns early, or one whose signal was caught and survived, counts as 0, which no
  // expected signal number equals.
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST_F(PosixPlatformTest, ASignalRemovesTheFileBeingWrittenAndNothingElse) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    // Written, then interrupted: the file goes.
    EXPECT_EQ(SignalThatEnds([&] {
                // Installed in the child only, so the test process keeps its own handling of the
                // three signals.
                RemovePendingOutputOnSignals();
                std::unique_ptr<OutputFile> out = platform_.CreateForWriting(Path("tmp"));
                // The signal is raised only if creation and writing worked; otherwise the child
                // exits with 0 and the expectation below fails.
                if (out && out->Write("abc", 3)) ::raise(signalNumber);
              }),
              signalNumber);
    // RemoveAndEnd unlinked tmp before the default action ended the child.
    EXPECT_FALSE(fs::exists(Path("tmp")));
    // Renamed into place, then interrupted: the output stays, and so does a
    // file that took the temporary name afterwards.
    EXPECT_EQ(SignalThatEnds([&] {
                RemovePendingOutputOnSignals();
                std::unique_ptr<OutputFile> out = platform_.CreateForWriting(Path("tmp"));
                // RenameFile forgets tmp as pending, so the handler later finds nothing to remove.
                if (!out || !out->Close() || !platform_.RenameFile(Path("tmp"), Path("Image.img"))) {
                  return;
                }
                // Written with ofstream, not CreateForWriting, so this file is never remembered.
                std::ofstream(Path("tmp")) << "another run's";
                ::raise(signalNumber);
              }),
              signalNumber);
    EXPECT_TRUE(fs::exists(Path("Image.img")));
    EXPECT_TRUE(fs::exists(Path("tmp")));
    // Cleared so that the next signal's CreateForWriting, which refuses taken names, can create
    // tmp again.
    fs::remove(Path("tmp"));
  }
}

}  // namespace
}  // namespace quendrix
