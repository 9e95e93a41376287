/*
 * Exercises ResolveName against real files, in a fresh temporary directory for each test. The
 * cases cover backslash separators, ASCII case, code page 932 names and their UTF-8 forms,
 * relative names and Windows absolute names. Further tests cover the byte-level rules of
 * WithForwardSlashes and SameNameIgnoringCase, and a whole Windows-made job read through
 * PosixPlatform. The fixture makes the directory in SetUp and removes it in TearDown; Path and
 * Make build every file name under it.
 */
#include "platform/posix/name_resolution.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/control_file_text.h"
#include "platform/posix/posix_platform.h"
#include "platform/profile.h"

namespace quendrix {
namespace {

namespace fs = std::filesystem;

class NameResolutionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name keeps the directories of different tests apart, and remove_all clears
    // whatever an earlier run left there.
    dir_ = fs::temp_directory_path() /
           ("quendrix-names-" + std::string(
                ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The parts are joined as strings, so a name holding '\' or code page 932 bytes reaches the file
  // system byte for byte.
  std::string Path(const std::string& name) const { return dir_.string() + "/" + name; }
  void Make(const std::string& name, const std::string& bytes = "x") {
    // Parent directories are created first, so Make("sub/Logo.bmp") creates sub as well.
    fs::create_directories(fs::path(Path(name)).parent_path());
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(NameResolutionTest, WindowsStyleNamesFindTheirFiles) {
  Make("sub/Logo.bmp");
  Make("ロゴ.bmp");                // UTF-8, as Linux names are
  Make("Folder/ソ表.bmp");
  Make("\x83\x5C.bmp");            // ソ in code page 932 bytes
  // Both exact.bmp and EXACT.bmp exist, so the name that exists as it stands must win over case
  // matching. Twice.bmp and twice.BMP test the choice by byte order.
  Make("exact.bmp");
  Make("EXACT.bmp");
  Make("Twice.bmp");
  Make("twice.BMP");
  const struct {
    const char* why;
    std::string name;
    std::string found;
  } cases[] = {
      {"as it stands", "exact.bmp", "exact.bmp"},
      {"backslash", "sub\\Logo.bmp", "sub/Logo.bmp"},
      {"backslash and case", "SUB\\LOGO.BMP", "sub/Logo.bmp"},
      {"case of a directory", "Sub/Logo.bmp", "sub/Logo.bmp"},
      {"of several, the first in byte order", "TWICE.bmp", "Twice.bmp"},
      {"code page 932 by its UTF-8 form", "\x83\x8D\x83\x53.bmp", "ロゴ.bmp"},
      {"code page 932, backslash and case", "FOLDER\\\x83\x5C\x95\x5C.BMP", "Folder/ソ表.bmp"},
      {"code page 932 as it stands first", "\x83\x5C.bmp", "\x83\x5C.bmp"},
      {"nothing found: the name itself", "sub\\none.bmp", "sub\\none.bmp"},
      {"nothing found in UTF-8 either", "\x83\x8D.bmp", "\x83\x8D.bmp"},
      {"no case matching inside a character", "\x83\x61.bmp", "\x83\x61.bmp"},
  };
  // This file is created before any lookup runs, so the 83 61 case has a file that differs only in
  // the case of a trail byte.
  Make("\x83\x41.bmp");  // ア; its second byte is 'A', so ヂ (83 61) is another name
  for (const auto& c : cases) {
    // Each name goes in as an absolute path under dir_, so each result is an absolute path too.
    // When nothing matches, the input comes back unchanged.
    EXPECT_EQ(ResolveName(Path(c.name)), Path(c.found)) << c.why;
  }
}

TEST_F(NameResolutionTest, RelativeNamesAndWindowsAbsoluteNames) {
  Make("Sub/A.bmp");
  Make("C:/x.bmp");
  const fs::path before = fs::current_path();
  // The names below are relative, so the test moves into dir_ and moves back afterwards.
  fs::current_path(dir_);
  EXPECT_EQ(ResolveName("sub\\a.BMP"), "Sub/A.bmp");
  // '.' and '..' exist as they stand and are kept, while SUB and sub, which do not exist, are each
  // replaced by the entry Sub.
  EXPECT_EQ(ResolveName("./SUB/../sub/a.bmp"), "./Sub/../Sub/A.bmp");
  EXPECT_EQ(ResolveName("C:\\x.bmp"), "C:\\x.bmp") << "a drive is not mapped";
  // A lower-case drive letter counts too, so X.bmp is not matched to the x.bmp that exists in the
  // directory C:.
  EXPECT_EQ(ResolveName("c:/X.bmp"), "c:/X.bmp");
  EXPECT_EQ(ResolveName(""), "");
  fs::current_path(before);
}

TEST(NameRulesTest, SlashesAndCaseInCodePage932) {
  // With cp932 set, the 5C after 83 stays part of ソ. Without it, that byte becomes a separator as
  // well.
  EXPECT_EQ(WithForwardSlashes("a\\b\\\x83\x5C\\c", true), "a/b/\x83\x5C/c");
  EXPECT_EQ(WithForwardSlashes("a\\b\\\x83\x5C\\c", false), "a/b/\x83//c");
  EXPECT_TRUE(SameNameIgnoringCase("Logo.BMP", "logo.bmp", false));
  // Inside a two-byte character the trail bytes 'A' and 'a' are compared exactly, but a lone 'A'
  // after the character still ignores case.
  EXPECT_FALSE(SameNameIgnoringCase("\x83\x41", "\x83\x61", true));
  EXPECT_TRUE(SameNameIgnoringCase("\x83\x41" "A", "\x83\x41" "a", true));
  EXPECT_FALSE(SameNameIgnoringCase("logo.bmp", "logo.bm", false));
}

TEST_F(NameResolutionTest, ThePlatformReadsAWindowsJob) {
  // TAVIK.CMD in UTF-16, naming its link file with a backslash and in
  // another case.
  std::string utf16 = "\xFF\xFE";
  // Each ASCII character followed by a zero byte is its UTF-16 little-endian form.
  for (char c : std::string("[Convert]\r\nCtrlFile=LISTS\\Link.TXT\r\nNoHeader=1\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  Make("TAVIK.CMD", utf16);
  Make("lists/link.txt", "load a.bmp\n");
  PosixPlatform platform;
  // The file on disk is TAVIK.CMD, so the test expects the platform to find Tavik.cmd regardless
  // of case.
  EXPECT_TRUE(platform.PathExists(Path("Tavik.cmd")));
  const SmallFile control = platform.ReadSmallFile(Path("Tavik.cmd"), 1000);
  ASSERT_EQ(control.status, SmallFileStatus::kRead);
  const std::string text = DecodeControlFileText(control.bytes);
  const std::string link = ProfileText(text, "Convert", "CtrlFile", "", 101);
  // The profile value keeps its backslash and its case. Only the platform calls below resolve it
  // to lists/link.txt.
  EXPECT_EQ(link, "LISTS\\Link.TXT");
  EXPECT_EQ(ProfileInt(text, "Convert", "NoHeader", 0), 1);
  EXPECT_TRUE(platform.PathExists(Path(link)));
  std::unique_ptr<InputFile> file = platform.OpenForReading(Path(link));
  ASSERT_NE(file, nullptr);
  // 11 is the length of "load a.bmp\n", which shows that the link file itself was opened.
  EXPECT_EQ(file->Size(), 11);
}

}  // namespace
}  // namespace quendrix
