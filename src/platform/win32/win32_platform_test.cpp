/*
 * Tests the Windows platform against Windows itself. It checks the program's code page 932 table
 * against the system converter, and message boxes through a fake MessageBoxW that records each
 * call and answers a chosen value. It asks the portable profile reader and
 * GetPrivateProfileString/Int the same questions about the same files. It checks file and path
 * calls on binary bytes, exclusive opening and names in any script. The job tests run a whole
 * CQuendrixApp conversion with a scratch directory made current. boxCalls and boxAnswer are
 * globals shared by every test that uses the fake, so each such fixture resets them in SetUp.
 */
#include "platform/win32/win32_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/quendrix_app.h"
#include "model/messages.h"
#include "output/image_file.h"
#include "platform/control_file_text.h"
#include "platform/cp932.h"
#include "platform/message_line.h"
#include "platform/profile.h"
#include "testing/scratch_directory.h"

namespace quendrix {
namespace {

namespace fs = std::filesystem;

// Binary mode, so the planted bytes reach the file with no CR LF translation.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads every byte as stored, so tests can compare against exact contents, Ctrl-Z and NULs
// included.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// --- Code page 932 ---------------------------------------------------------

// Paths in code page 932 are opened through the system's converter, and
// names are shown through the program's own table: both must read every
// character alike.
TEST(Win32Cp932Test, TheProgramsTableAgreesWithWindows) {
  // Counts the pairs actually compared, so that the bound at the end fails a table that completes
  // almost nothing.
  int pairs = 0;
  // Lead bytes 0x81 to 0xFC and trail bytes 0x40 to 0xFC span every two-byte sequence; only leads
  // the table accepts are tried.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      bool complete = false;
      const std::string ours = Cp932ToUtf8(std::string_view(bytes, 2), &complete);
      // Pairs the program's table does not decode completely are skipped, not compared.
      if (!complete) continue;
      ++pairs;
      EXPECT_EQ(Utf8ToUtf16(ours), Cp932ToUtf16(std::string_view(bytes, 2)))
          << std::hex << lead << " " << trail;
    }
  }
  // A lower bound on compared pairs, so an empty or truncated table cannot pass by comparing
  // nothing.
  EXPECT_GT(pairs, 7000);
  // Bytes 0xA1 to 0xDF stand alone as characters, so each is checked as a one-byte string.
  for (int byte = 0xA1; byte <= 0xDF; ++byte) {
    const char one = static_cast<char>(byte);
    EXPECT_EQ(Utf8ToUtf16(Cp932ToUtf8(std::string_view(&one, 1))),
              Cp932ToUtf16(std::string_view(&one, 1)));
  }
}

// --- Message box -----------------------------------------------------------

struct BoxCall {
  // One recorded MessageBoxW call; the strings are copied into wstrings so they outlive the
  // pointers passed in.
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT flags;
};
// Every call to FakeMessageBox, in call order; fixtures clear it in SetUp.
std::vector<BoxCall> boxCalls;
// What the fake returns: IDOK counts as shown, 0 or less as nothing shown, which sends the message
// to standard error.
int boxAnswer = IDOK;

// Stands in for MessageBoxW so tests see the exact UTF-16 text, caption and flags without a box
// appearing.
int WINAPI FakeMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags) {
  boxCalls.push_back({owner, text, caption, flags});
  return boxAnswer;
}

// Runs `show` with standard error sent to a file; returns what was written.
template <typename Show>
std::string CaptureStandardError(Show show) {
  ScratchDirectory dir;
  const std::string path = dir.File("stderr.txt");
  // CREATE_ALWAYS empties any old file, so the capture holds only what `show` writes.
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  // The old handle is put back after `show`, so later output reaches the real standard error. Only
  // writes made through the handle the process holds at that moment are captured.
  HANDLE saved = ::GetStdHandle(STD_ERROR_HANDLE);
  ::SetStdHandle(STD_ERROR_HANDLE, file);
  show();
  ::SetStdHandle(STD_ERROR_HANDLE, saved);
  ::CloseHandle(file);
  return ReadBytes(path);
}

class Win32MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boxCalls.clear();
    boxAnswer = IDOK;
  }
  // The fake is passed to the constructor, so ShowMessage never reaches the real MessageBoxW here.
  Win32Platform platform{&FakeMessageBox};
};

TEST_F(Win32MessageTest, ShowsAModalBoxWithoutOwnerInUtf16) {
  std::string written = CaptureStandardError([&] {
    // A code page 932 name and an empty name, with an icon of each kind, so both flag sets and
    // both name paths are checked in one run.
    platform.ShowMessage(MessageIcon::kQuestion, kBitmapOpen,
                         "\x89\xE6\x91\x9C.bmp");
    platform.ShowMessage(MessageIcon::kError, kNoControlFile, "");
  });
  EXPECT_EQ(written, "");  // shown, so nothing on standard error
  ASSERT_EQ(boxCalls.size(), 2u);
  // No owner window: MB_APPLMODAL makes the box modal to the application instead.
  EXPECT_EQ(boxCalls[0].owner, nullptr);
  EXPECT_EQ(boxCalls[0].caption, L"Quendrix");
  EXPECT_EQ(boxCalls[0].text,
            L"\x30D3\x30C3\x30C8\x30DE\x30C3\x30D7\x30D5\x30A1\x30A4\x30EB"
            L"\x3000\x753B\x50CF.bmp \x304C\x30AA\x30FC\x30D7\x30F3\x3067"
            L"\x304D\x307E\x305B\x3093\x3002");  // ビットマップファイル　画像.bmp がオープンできません。
  // kQuestion maps to MB_ICONQUESTION and kError to MB_ICONERROR; both keep MB_OK and
  // MB_APPLMODAL.
  EXPECT_EQ(boxCalls[0].flags, UINT{MB_OK | MB_APPLMODAL | MB_ICONQUESTION});
  EXPECT_EQ(boxCalls[1].flags, UINT{MB_OK | MB_APPLMODAL | MB_ICONERROR});
  EXPECT_EQ(boxCalls[1].text, Utf8ToUtf16("制御コマンドファイル(Tavik.cmd)がカレントに存在しません。"));
}

TEST_F(Win32MessageTest, NamesInEitherEncodingAndBytesInNeither) {
  const struct {
    std::string name;
    std::wstring shown;
  } cases[] = {
      {"M\xC3\xBCller-\xE4\xB8\xAD\xE6\x96\x87.bmp", L"M\x00FCller-\x4E2D\x6587.bmp"},
      {"\x83\x5C.bmp", L"\x30BD.bmp"},   // ソ in code page 932
      {"\xFF\x80.bmp", L"\\xFF\\x80.bmp"},  // neither
  };
  // Valid UTF-8 is shown as UTF-8, non-UTF-8 that is code page 932 as code page 932, and bytes
  // valid in neither as \xFF-style escapes in the text.
  for (const auto& c : cases) {
    boxCalls.clear();
    platform.ShowMessage(MessageIcon::kQuestion, kNotABitmap, c.name);
    ASSERT_EQ(boxCalls.size(), 1u);
    // Only the start of the text is compared, since in kNotABitmap the name comes first and the
    // stored message follows.
    EXPECT_EQ(boxCalls[0].text.substr(0, c.shown.size()), c.shown);
  }
}

TEST_F(Win32MessageTest, FallsBackToStandardErrorWhenNoBoxCanBeShown) {
  // 0 is the failure of MessageBoxW on Windows; Wine without a display
  // answers -1.
  for (int answer : {0, -1}) {
    // Either value means nothing was shown, so both must put the two lines on standard error in
    // call order, each ending in a newline.
    boxAnswer = answer;
    std::string written = CaptureStandardError([&] {
      platform.ShowMessage(MessageIcon::kQuestion, kNotABitmap, "x.bmp");
      platform.ShowMessage(MessageIcon::kError, kNoControlFile, "");
    });
    EXPECT_EQ(written,
              MessageLine(MessageIcon::kQuestion, kNotABitmap, "x.bmp") + "\n" +
                  MessageLine(MessageIcon::kError, kNoControlFile, "") + "\n")
        << "answer " << answer;
    // 34 bytes: 25 for "Quendrix: warning: x.bmp " plus the first 9 bytes of the message, which
    // stays in UTF-8 on standard error; kQuestion shows as "warning".
    EXPECT_EQ(written.substr(0, 34), "Quendrix: warning: x.bmp \xE3\x83\x93\xE3\x83\x83\xE3\x83\x88");
  }
}

// A service's window station is not visible: no box is tried there, since
// it would wait for an OK that nobody can give, and the message goes to
// standard error.
TEST(Win32InteractiveTest, NoBoxInAWindowStationNobodySees) {
  // A newly created window station is never the interactive one, so moving into it stands in for a
  // service's.
  HWINSTA saved = ::GetProcessWindowStation();
  HWINSTA hidden =
      ::CreateWindowStationW(L"QuendrixTest", 0, WINSTA_ALL_ACCESS, nullptr);
  ASSERT_NE(hidden, nullptr);
  ASSERT_TRUE(::SetProcessWindowStation(hidden));
  // All three results are taken while in the hidden station and checked only after the saved
  // station is restored, so a failed check never leaves the process there.
  const bool interactive = HasInteractiveDesktop();
  const int answer = ShowMessageBoxIfInteractive(nullptr, L"t", L"Quendrix", MB_OK);
  std::string written = CaptureStandardError([] {
    // A default Win32Platform uses ShowMessageBoxIfInteractive, so this goes through the real
    // check, not the fake.
    Win32Platform platform;
    platform.ShowMessage(MessageIcon::kError, kNoControlFile, "");
  });
  ::SetProcessWindowStation(saved);
  ::CloseWindowStation(hidden);

  EXPECT_FALSE(interactive);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(written, MessageLine(MessageIcon::kError, kNoControlFile, "") + "\n");
}

// --- Profiles --------------------------------------------------------------

// What the Windows profile functions answer about a file.
std::string WindowsProfileText(const std::string& path, const char* key) {
  // 101 bytes, the same limit passed to ProfileText, so both readers cut long values at 100
  // characters.
  char buffer[101] = {};
  DWORD length = ::GetPrivateProfileStringA("Convert", key, "", buffer, sizeof buffer,
                                            path.c_str());
  // When a value is cut, Windows returns the buffer size less one; the clamp keeps the length
  // within the 100 copied characters.
  return std::string(buffer, std::min<DWORD>(length, sizeof buffer - 1));
}

int32_t WindowsProfileInt(const std::string& path, const char* key) {
  // The UINT result is cast to int32_t so negative and wrapped values compare directly with
  // ProfileInt.
  return static_cast<int32_t>(::GetPrivateProfileIntA("Convert", key, 0, path.c_str()));
}

// Every platform reads Tavik.cmd with the portable reader, whose rules are
// those of the Windows profile functions: both are asked the same questions
// about the same files.
TEST(Win32ProfileTest, WindowsAndThePortableReaderAgree) {
  // Each file probes one rule: line ends, case and spaces, quotes, comment lines, other sections,
  // repeated keys, empty, signed, hex and overflowing numbers, a value over 100 characters, code
  // page 932 bytes, a key before any section, and an empty file.
  const std::vector<std::string> files = {
      "[Convert]\nCtrlFile=link.txt\nNoHeader=1\n",
      "[Convert]\r\nCtrlFile=link.txt\r\nNoHeader=1\r\n",
      "[convert]\nctrlfile = link.txt \nnoheader = 0x10\n",
      "  [ Convert ]  \n  CtrlFile  =  two words.txt  \n",
      "[Convert]\nCtrlFile=\"quoted.txt\"\nNoHeader='7'\n",
      "[Convert]\n;CtrlFile=commented.txt\nCtrlFile=real.txt\n",
      "[Other]\nCtrlFile=other.txt\n[Convert]\nNoHeader=12abc\n",
      "[Convert]\nCtrlFile=first.txt\nCtrlFile=second.txt\n",
      "[Convert]\nNoHeader=-1\nCtrlFile=\n",
      "[Convert]\nNoHeader=\nCtrlFile=a=b.txt\n",
      "[Convert]\nNoHeader=  +65536\n",
      "[Convert]\nNoHeader=4294967297\n",
      "[Convert]\nCtrlFile=" + std::string(150, 'x') + ".txt\n",
      "[Convert]\nCtrlFile=\x89\xE6\x91\x9C.txt\n",
      "CtrlFile=before.txt\n[Convert]\n",
      "",
  };
  ScratchDirectory dir;
  const std::string path = dir.File("Tavik.cmd");
  for (const std::string& text : files) {
    WriteBytes(path, text);
    // "Missing" is in no file, so it checks that both readers give the defaults "" and 0.
    for (const char* key : {"CtrlFile", "NoHeader", "Missing"}) {
      EXPECT_EQ(WindowsProfileText(path, key), ProfileText(text, "Convert", key, "", 101))
          << key << " in:\n" << text;
      EXPECT_EQ(WindowsProfileInt(path, key), ProfileInt(text, "Convert", key, 0))
          << key << " in:\n" << text;
    }
  }
}

TEST(Win32FileTest, SmallFilesAreReadWholeWithinTheirLimit) {
  ScratchDirectory dir;
  Win32Platform platform;
  // Nine bytes holding CR LF and a Ctrl-Z, which a text-mode read would change or stop at.
  WriteBytes(dir.File("nine"), "123\r\n\x1A" "789");
  ASSERT_TRUE(::CreateDirectoryA(dir.File("folder").c_str(), nullptr));
  // A file over its limit is unreadable, not cut short: nine bytes under a limit of 8 give
  // kUnreadable and no bytes. A path through a missing folder counts as missing, while a folder or
  // the NUL device exists but is unreadable.
  const struct {
    std::string path;
    size_t limit;
    SmallFileStatus status;
    std::string bytes;
  } cases[] = {
      {dir.File("nine"), 9, SmallFileStatus::kRead, "123\r\n\x1A" "789"},  // bytes as they are
      {dir.File("nine"), 8, SmallFileStatus::kUnreadable, ""},
      {dir.File("none"), 9, SmallFileStatus::kMissing, ""},
      {dir.File("none\\Tavik.cmd"), 9, SmallFileStatus::kMissing, ""},
      {dir.File("folder"), 9, SmallFileStatus::kUnreadable, ""},
      {"NUL", 9, SmallFileStatus::kUnreadable, ""},  // a device
      {"", 9, SmallFileStatus::kMissing, ""},
  };
  for (const auto& c : cases) {
    const SmallFile file = platform.ReadSmallFile(c.path, c.limit);
    EXPECT_EQ(file.status, c.status) << c.path << " " << c.limit;
    EXPECT_EQ(file.bytes, c.bytes) << c.path << " " << c.limit;
  }
}

// --- Files and paths -------------------------------------------------------

TEST(Win32FileTest, WritesThenReadsBinaryBytes) {
  ScratchDirectory dir;
  Win32Platform platform;
  const std::string path = dir.File("data.bin");
  std::string bytes = "BM\r\n\x1A\0tail";
  bytes.push_back('\0');

  std::unique_ptr<OutputFile> out = platform.CreateForWriting(path);
  ASSERT_NE(out, nullptr);
  // Written in two calls split at byte 4, so the second write must append after the first.
  EXPECT_TRUE(out->Write(bytes.data(), 4));
  EXPECT_TRUE(out->Write(bytes.data() + 4, bytes.size() - 4));
  EXPECT_TRUE(out->Close());
  out.reset();
  EXPECT_EQ(ReadBytes(path), bytes);  // no line ends or Ctrl-Z touched

  std::unique_ptr<InputFile> in = platform.OpenForReading(path);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->Size(), static_cast<int64_t>(bytes.size()));
  char buffer[64] = {};
  EXPECT_TRUE(in->Seek(2));
  EXPECT_EQ(in->Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "\r\n\x1A");
  // Seek(2) and a 3-byte read leave size - 5 bytes; asking for 64 returns just those.
  EXPECT_EQ(in->Read(buffer, sizeof buffer), static_cast<int64_t>(bytes.size() - 5));
  EXPECT_EQ(in->Read(buffer, sizeof buffer), 0);  // the end of the file
  EXPECT_TRUE(in->Seek(0));
  EXPECT_EQ(in->Read(buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "BM");
  EXPECT_FALSE(in->Seek(-1));
  // A position of 2^33 lies past 4 GiB, so positions are 64-bit; seeking past the end succeeds and
  // reads then return 0.
  EXPECT_TRUE(in->Seek(int64_t{1} << 33));  // beyond the end: reads give 0
  EXPECT_EQ(in->Read(buffer, sizeof buffer), 0);
}

TEST(Win32FileTest, CreatingNeverOpensAnExistingFile) {
  ScratchDirectory dir;
  Win32Platform platform;
  const std::string path = dir.File("Image.img.quendrix-tmp-1-0");
  WriteBytes(path, std::string(1000, 'x'));
  // An existing file is refused and its 1000 bytes stay, so a temporary name held by another run
  // is never overwritten.
  EXPECT_EQ(platform.CreateForWriting(path), nullptr);
  EXPECT_EQ(ReadBytes(path), std::string(1000, 'x'));
  // ProcessId is the value that the temporary output names are built from.
  EXPECT_EQ(platform.ProcessId(), ::GetCurrentProcessId());
}

TEST(Win32FileTest, FilesAreOpenedWithoutSharing) {
  ScratchDirectory dir;
  Win32Platform platform;
  const std::string path = dir.File("a.bmp");
  WriteBytes(path, "BM");
  {
    // Each open takes the file without sharing: while this reader holds it, a second reader and a
    // writer both fail.
    std::unique_ptr<InputFile> first = platform.OpenForReading(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(platform.OpenForReading(path), nullptr);
    EXPECT_EQ(platform.CreateForWriting(path), nullptr);
  }
  // The reader was destroyed at the end of the block, which released the file.
  EXPECT_NE(platform.OpenForReading(path), nullptr);  // closed again
  {
    std::unique_ptr<OutputFile> out = platform.CreateForWriting(dir.File("out"));
    ASSERT_NE(out, nullptr);
    // A file being written cannot be read until its writer is gone.
    EXPECT_EQ(platform.OpenForReading(dir.File("out")), nullptr);
  }
}

TEST(Win32FileTest, WhatCannotBeOpened) {
  ScratchDirectory dir;
  Win32Platform platform;
  ASSERT_TRUE(::CreateDirectoryA(dir.File("folder.bmp").c_str(), nullptr));
  // A missing file, an empty path, a folder, a device and a missing parent folder all give
  // nullptr, not an object that fails later.
  EXPECT_EQ(platform.OpenForReading(dir.File("missing.bmp")), nullptr);
  EXPECT_EQ(platform.OpenForReading(""), nullptr);
  EXPECT_EQ(platform.OpenForReading(dir.File("folder.bmp")), nullptr);
  EXPECT_EQ(platform.OpenForReading("NUL"), nullptr);  // a device
  EXPECT_EQ(platform.CreateForWriting(dir.File("folder.bmp")), nullptr);
  EXPECT_EQ(platform.CreateForWriting(dir.File("missing\\Image.img")), nullptr);
  EXPECT_EQ(platform.CreateForWriting(""), nullptr);
}

TEST(Win32FileTest, PathsExistRenameAndRemove) {
  ScratchDirectory dir;
  Win32Platform platform;
  const std::string file = dir.File("Image.img.tmp");
  const std::string target = dir.File("Image.img");
  WriteBytes(file, "new");
  WriteBytes(target, "old");
  ASSERT_TRUE(::CreateDirectoryA(dir.File("sub").c_str(), nullptr));

  EXPECT_TRUE(platform.PathExists(file));
  EXPECT_TRUE(platform.PathExists(dir.File("sub")));  // a directory exists too
  EXPECT_FALSE(platform.PathExists(dir.File("none")));
  EXPECT_FALSE(platform.PathExists(""));

  // Renaming replaces an existing target, which the output step relies on to put a finished file
  // in place.
  EXPECT_TRUE(platform.RenameFile(file, target));  // replaces the old one
  EXPECT_FALSE(platform.PathExists(file));
  EXPECT_EQ(ReadBytes(target), "new");
  WriteBytes(file, "again");
  EXPECT_FALSE(platform.RenameFile(file, dir.File("sub")));  // not over a folder

  EXPECT_TRUE(platform.RemoveFile(target));
  EXPECT_FALSE(platform.PathExists(target));
  // A second remove of the same file fails, and folders are never removed by RemoveFile.
  EXPECT_FALSE(platform.RemoveFile(target));
  EXPECT_FALSE(platform.RemoveFile(dir.File("sub")));  // folders are not removed
  EXPECT_TRUE(platform.PathExists(dir.File("sub")));
}

TEST(Win32FileTest, CurrentDirectoryAndSeparator) {
  ScratchDirectory dir;
  Win32Platform platform;
  char saved[MAX_PATH + 1];
  ASSERT_GT(::GetCurrentDirectoryA(sizeof saved, saved), 0u);
  ASSERT_TRUE(::SetCurrentDirectoryA(dir.Path().c_str()));
  const std::string current = platform.CurrentDirectory();
  ::SetCurrentDirectoryA(saved);
  // Compared by file identity, since the string can differ in form from dir.Path() and still name
  // the same folder.
  EXPECT_TRUE(fs::equivalent(current, dir.Path())) << current;
  // No trailing backslash, so a caller adds the separator and then a name.
  EXPECT_NE(current.back(), '\\');
  EXPECT_EQ(platform.PathSeparator(), '\\');
  // On Windows the system platform is a Win32Platform.
  EXPECT_NE(dynamic_cast<Win32Platform*>(&SystemPlatform()), nullptr);
}

// --- The job in a directory ------------------------------------------------

class Win32JobTest : public ::testing::Test {
 protected:
  void SetUp() override { boxCalls.clear(); }
  // Runs the whole job in the test's directory.
  void RunJob() {
    // The job reads Tavik.cmd from the current directory, so the test's folder is made current for
    // the run and the old one restored after.
    char saved[MAX_PATH + 1];
    ASSERT_GT(::GetCurrentDirectoryA(sizeof saved, saved), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryA(dir.Path().c_str()));
    Win32Platform platform{&FakeMessageBox};
    CQuendrixApp app(platform);
    app.RunConversion();
    ::SetCurrentDirectoryA(saved);
  }
  ScratchDirectory dir;
};

TEST_F(Win32JobTest, AReadOnlyOldOutputEndsTheJob) {
  WriteBytes(dir.File("Tavik.cmd"), "[Convert]\r\nCtrlFile=link.txt\r\n");
  WriteBytes(dir.File("link.txt"), "");
  WriteBytes(dir.File("Image.img"), "old");
  // A read-only old output cannot be deleted, so the job must stop with kOutputDelete naming the
  // full path; the attribute is cleared at the end so the file can be removed.
  ASSERT_TRUE(::SetFileAttributesA(dir.File("Image.img").c_str(), FILE_ATTRIBUTE_READONLY));
  RunJob();
  ASSERT_EQ(boxCalls.size(), 1u);
  EXPECT_EQ(boxCalls[0].text, MessageBoxText(kOutputDelete, dir.File("Image.img")));
  EXPECT_EQ(boxCalls[0].flags, UINT{MB_OK | MB_APPLMODAL | MB_ICONERROR});
  EXPECT_EQ(ReadBytes(dir.File("Image.img")), "old");
  ::SetFileAttributesA(dir.File("Image.img").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32JobTest, TheOutputIsWrittenUnderANameOfItsOwn) {
  // A file under the first temporary name this run would try (left by a run
  // that was killed, or planted) is not opened; the output takes the next.
  WriteBytes(dir.File("Tavik.cmd"), "[Convert]\r\nCtrlFile=link.txt\r\n");
  WriteBytes(dir.File("link.txt"), "");
  // Index 0 gives the first temporary name this run would try; planting a file there forces the
  // next.
  const std::string taken =
      TemporaryOutputName(dir.File("Image.img"), ::GetCurrentProcessId(), 0);
  WriteBytes(taken, "another run's");
  RunJob();
  EXPECT_TRUE(boxCalls.empty());
  // An empty link file still yields the 256 zero bytes checked here, in the final Image.img.
  EXPECT_EQ(ReadBytes(dir.File("Image.img")), std::string(256, '\0'));
  EXPECT_EQ(ReadBytes(taken), "another run's");
  // The output went through index 1 and was renamed into place, so nothing is left under that
  // name.
  EXPECT_FALSE(fs::exists(TemporaryOutputName(dir.File("Image.img"), ::GetCurrentProcessId(), 1)));
}

// A job folder whose name no ANSI code page spells, holding names in UTF-8
// and in code page 932: every call reaches its file.
TEST(Win32FileTest, NamesOfAnyScriptOnAnyWindows) {
  ScratchDirectory dir;
  Win32Platform platform;
  const std::wstring wideFolder = Utf8ToUtf16(dir.Path()) + L"\\M\x00FCller-\x4E2D\x6587";
  ASSERT_TRUE(::CreateDirectoryW(wideFolder.c_str(), nullptr));
  wchar_t saved[MAX_PATH + 1];
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH + 1, saved), 0u);
  ASSERT_TRUE(::SetCurrentDirectoryW(wideFolder.c_str()));
  // CurrentDirectory answers in UTF-8: turned back into UTF-16 it gives exactly the folder's wide
  // name.
  const std::string folder = platform.CurrentDirectory();
  EXPECT_EQ(Utf8ToUtf16(folder), wideFolder);

  // 画像.bmp written through its UTF-8 name, read through its code page 932
  // one, as a link file made on a Japanese Windows names it. (A name is in
  // one encoding as a whole: the job's names are relative to the job folder,
  // or absolute in the encoding of the file that holds them.)
  const std::string utf8Name = folder + "\\\xE7\x94\xBB\xE5\x83\x8F.bmp";
  // One file under two byte strings: the full UTF-8 path and a relative code page 932 name, which
  // resolves only while the folder is current.
  const std::string cp932Name = "\x89\xE6\x91\x9C.bmp";
  std::unique_ptr<OutputFile> out = platform.CreateForWriting(utf8Name);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->Write("BM", 2));
  EXPECT_TRUE(out->Close());
  out.reset();
  // Written under its UTF-8 name and found under its code page 932 one, so both decodings reach
  // the same UTF-16 name.
  EXPECT_TRUE(platform.PathExists(cp932Name));
  EXPECT_NE(platform.OpenForReading(cp932Name), nullptr);
  EXPECT_TRUE(platform.PathExists(utf8Name));
  ::SetCurrentDirectoryW(saved);

  // A UTF-16 control file there names its link file in Unicode.
  std::string control = "\xFF\xFE";
  // UTF-16LE by hand: the FF FE mark, then each code unit low byte first.
  for (wchar_t unit : std::wstring(L"[Convert]\r\nCtrlFile=\x4E2D.txt\r\nNoHeader=1\r\n")) {
    control += static_cast<char>(unit & 0xFF);
    control += static_cast<char>(unit >> 8);
  }
  std::unique_ptr<OutputFile> cmd = platform.CreateForWriting(folder + "\\Tavik.cmd");
  ASSERT_NE(cmd, nullptr);
  EXPECT_TRUE(cmd->Write(control.data(), control.size()));
  EXPECT_TRUE(cmd->Close());
  cmd.reset();
  // ReadSmallFile returns the raw bytes; DecodeControlFileText turns the UTF-16 into text that
  // ProfileText reads, with the CJK name coming back as UTF-8.
  const SmallFile read = platform.ReadSmallFile(folder + "\\Tavik.cmd", 1000);
  ASSERT_EQ(read.status, SmallFileStatus::kRead);
  const std::string text = DecodeControlFileText(read.bytes);
  EXPECT_EQ(ProfileText(text, "Convert", "CtrlFile", "", 101), "\xE4\xB8\xAD.txt");
  EXPECT_EQ(ProfileInt(text, "Convert", "NoHeader", 0), 1);

  // Rename and remove also take UTF-8 names; the folder is removed last, once it is empty.
  EXPECT_TRUE(platform.RenameFile(utf8Name, folder + "\\\xE4\xB8\xAD.bmp"));
  EXPECT_TRUE(platform.RemoveFile(folder + "\\\xE4\xB8\xAD.bmp"));
  EXPECT_TRUE(platform.RemoveFile(folder + "\\Tavik.cmd"));
  EXPECT_FALSE(platform.PathExists(utf8Name));
  EXPECT_TRUE(::RemoveDirectoryW(wideFolder.c_str()));
}

}  // namespace
}  // namespace quendrix
