// Runs the real program in scratch directories and checks what it leaves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <vector>

#include "testing/bmp_builder.h"
#include "testing/program_run.h"

namespace quendrix {
namespace {

namespace fs = std::filesystem;

class EndToEndTest : public ::testing::Test {
 protected:
  // The directory name combines googletest's random seed with the test name, so tests do not share
  // a directory; remove_all first clears one left by a run that ended before TearDown.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quendrix-e2e-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  ProgramRun RunProgram() { return RunProgramIn(QUENDRIX_BINARY, dir_.string()); }

  fs::path dir_;
};

// Even without a control file the old output is deleted, and the exit status is still 0: only the
// message on standard error tells of the failure.
TEST_F(EndToEndTest, WithoutTavikCmdTheOldOutputIsRemoved) {
  Write("Image.img", "old");
  ProgramRun run = RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.stderrText,
            "Quendrix: error: 制御コマンドファイル(Tavik.cmd)がカレントに存在しません。\n");
  EXPECT_FALSE(fs::exists(dir_ / "Image.img"));
}

TEST_F(EndToEndTest, ControlFilesNamingNoDefinitionFile) {
  // Three controls lead to no usable definition file: an empty file, a [Convert] section without
  // CtrlFile, and a CtrlFile naming an absent file; each gives the same message and leaves no
  // Image.img.
  for (const char* control : {"", "[Convert]\nNoHeader=1\n", "[Convert]\nCtrlFile=none.txt\n"}) {
    Write("Tavik.cmd", control);
    ProgramRun run = RunProgram();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.stderrText,
              "Quendrix: error: 連結定義ファイルが定義されていないか、ディレクトリに存在しません。\n")
        << control;
    EXPECT_FALSE(fs::exists(dir_ / "Image.img"));
  }
}

// A picture described by where it is black, and the data block that follows
// from that description alone.
struct Picture {
  int width;
  int height;
  uint16_t bitCount;
  // The one truth both Bitmap and Block derive from, so the stored picture and the expected block
  // cannot disagree.
  std::function<bool(int x, int y)> black;

  std::string Bitmap() const {
    BmpBuilder b;
    b.width = width;
    b.height = height;
    b.bitCount = bitCount;
    // The highest palette index: 1 for 1 bit, 15 for 4 bits, 255 for 8 bits.
    const unsigned last = (1u << bitCount) - 1;
    // Palette: entry 0 white, the last entry white too, everything else not;
    // the 1-bit table puts black first, so its stored bits are inverted.
    if (bitCount == 1) {
      b.colors = {kBlack, kWhite};
    } else {
      // The entries other than 0 and the last differ from white only by 254 in one component, so
      // the expectation holds only if any entry that is not white counts as black.
      b.colors.assign(size_t{1} << bitCount, Color{255, 254, 255, 0});
      b.colors[0] = kWhite;
      // Equal to white in its first three bytes and different only in the fourth, yet the expected
      // block treats it as white.
      b.colors[last] = {255, 255, 255, 77};
    }
    b.Paint([&](int x, int y) {
      if (bitCount == 1) return black(x, y) ? 0u : 1u;
      // Black pixels cycle through indices 1 to last-1: for 4 bits, 1 + (x+y) % 14 gives 1 to 14;
      // white pixels alternate between entry 0 and the last entry, so both white entries are used.
      return black(x, y) ? 1u + unsigned(x + y) % (last - 1) : ((x + y) % 2 ? last : 0u);
    });
    return b.Build();
  }

  std::string Block() const {
    std::string block;
    // One band per 8 columns: each band gives one byte per row, rows in order, before the next
    // band starts; bit 0x80 is the band's leftmost column. Width 9 gives two bands, and in the
    // second only x = 8 can set its top bit.
    for (int band = 0; band < (width + 7) / 8; ++band) {
      for (int y = 0; y < height; ++y) {
        unsigned byte = 0;
        for (int k = 0; k < 8; ++k) {
          int x = band * 8 + k;
          if (x < width && black(x, y)) byte |= 0x80u >> k;
        }
        block.push_back(static_cast<char>(byte));
      }
    }
    return block;
  }
};

// Four decimal digits packed two to a byte, the thousands digit in the high half of the first
// byte: 1234 gives 0x12 0x34, and 5 gives 0x00 0x05; digits above the fourth are dropped.
std::string Bcd4(int value) {
  std::string s(2, '\0');
  s[0] = static_cast<char>((value / 1000 % 10) << 4 | (value / 100 % 10));
  s[1] = static_cast<char>((value / 10 % 10) << 4 | (value % 10));
  return s;
}

TEST_F(EndToEndTest, AJobOfAllDepthsAndWidthsIsWrittenByteForByte) {
  std::vector<Picture> pictures;
  std::string definition = "# every depth, odd and even widths\r\n";
  int n = 0;
  // 3 depths times 6 widths make 18 pictures, with widths on both sides of a byte boundary and
  // heights 3 to 6 from n % 4; n in the pattern makes each picture differ.
  for (uint16_t depth : {1, 4, 8}) {
    for (int width : {1, 7, 8, 9, 13, 17}) {
      int height = 3 + n % 4;
      pictures.push_back({width, height, depth, [n](int x, int y) {
                            return (x * 3 + y * 5 + n) % 7 < 3;
                          }});
      std::string name = "p" + std::to_string(n) + ".bmp";
      Write(name, pictures.back().Bitmap());
      // Pictures 0, 3, 6 and so on are listed with LOD2, matching the flag byte i % 3 == 0 in the
      // expected headers; lines end in CR LF after a comment line.
      definition += (n % 3 == 0 ? "LOD2 " : "load ") + name + "\r\n";
      ++n;
    }
  }
  Write("link.txt", definition);

  // Only the text "1" leaves the headers out in the expectation; 0 and 65536 both expect them.
  for (const char* noHeader : {"0", "1", "65536"}) {
    Write("Tavik.cmd", std::string("[Convert]\r\nCtrlFile=link.txt\r\nNoHeader=") + noHeader +
                           "\r\n");
    const bool headers = std::string(noHeader) != "1";
    std::string expected;
    for (size_t i = 0; i < pictures.size(); ++i) {
      const Picture& p = pictures[i];
      if (headers) {
        // A 16-byte header per picture: height and width in packed decimal, bytes 00 01 00, the
        // LOD2 flag, then 8 zero bytes. Picture 0 (height 3, width 1) starts 00 03 00 01 00 01 00
        // 01.
        expected += Bcd4(p.height) + Bcd4(p.width) + std::string("\x00\x01\x00", 3);
        expected.push_back(i % 3 == 0 ? 1 : 0);
        expected += std::string(8, '\0');
      }
      expected += p.Block();
    }
    expected += std::string(256 - expected.size() % 256, '\0');

    ProgramRun run = RunProgram();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.stderrText, "") << noHeader;
    EXPECT_TRUE(Read("Image.img") == expected) << "NoHeader=" << noHeader;
  }
}

TEST_F(EndToEndTest, BadBitmapsAreReportedAndLeftOut) {
  Picture good{5, 2, 4, [](int x, int) { return x == 2; }};
  Write("good.bmp", good.Bitmap());
  Write("text.bmp", "plain text, not a picture");
  Write("Tavik.cmd", "[Convert]\nCtrlFile=link.txt\n");
  // text.bmp is no bitmap, missing.bmp does not exist, and the blank line names no file, so three
  // warnings come in line order, the last with an empty name; only good.bmp is written.
  Write("link.txt", "load text.bmp\nload missing.bmp\n\nload good.bmp\n");
  ProgramRun run = RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.stderrText,
            "Quendrix: warning: text.bmp ビットマップファイルではありません。\n"
            "Quendrix: warning: ビットマップファイル　missing.bmp がオープンできません。\n"
            "Quendrix: warning: ビットマップファイル　 がオープンできません。\n");
  // The 5-by-2 picture has one band of 2 rows, each byte 0x20 (x = 2 is bit 0x80 >> 2): 16 header
  // bytes plus 2 make 18, and 238 zeros pad them to 256.
  std::string expected = Bcd4(2) + Bcd4(5) + std::string("\x00\x01\x00\x00", 4) +
                         std::string(8, '\0') + good.Block();
  expected += std::string(256 - expected.size(), '\0');
  EXPECT_TRUE(Read("Image.img") == expected);
}

TEST_F(EndToEndTest, WhatLiesUnderTheOldTemporaryNameIsNoObstacle) {
  // Each run writes under a name of its own; the fixed name earlier runs
  // used, here a directory, is neither needed nor touched.
  Picture good{8, 1, 1, [](int, int) { return true; }};
  Write("good.bmp", good.Bitmap());
  Write("Tavik.cmd", "[Convert]\nCtrlFile=link.txt\n");
  Write("link.txt", "load good.bmp\n");
  fs::create_directory(dir_ / "Image.img.quendrix-tmp");
  ProgramRun run = RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.stderrText, "");
  // An 8-by-1 black picture gives 16 header bytes and one data byte, 17 in all, padded to 256.
  EXPECT_EQ(Read("Image.img").size(), 256u);
  EXPECT_TRUE(fs::is_directory(dir_ / "Image.img.quendrix-tmp"));
}

}  // namespace
}  // namespace quendrix
