/*
 * Tests WriteImageFile against a FakePlatform. Bitmaps built with BmpBuilder are parsed into table
 * slots as the header reader would fill them. The output is checked for its header, data block and
 * fill layout. Failures (a vanished bitmap, a memory limit, a full disk, uncreatable or taken
 * temporary names) are checked for the one message shown and for the files left behind.
 */
#include "output/image_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "bitmap/bitmap_header.h"
#include "model/messages.h"
#include "testing/bmp_builder.h"
#include "testing/fake_platform.h"

namespace quendrix {
namespace {

using Bytes = std::vector<uint8_t>;

const std::string kOutput = "/job/Image.img";

Bytes FileBytes(const FakePlatform& platform, const std::string& path) {
  const std::string& s = platform.FileBytes(path);
  return Bytes(s.begin(), s.end());
}

// An 8 x 8 1-bit picture whose rows are 01 02 04 ... 80, top row first.
std::string Diagonal() {
  BmpBuilder b;
  b.height = 8;
  b.colors = {kBlack, kWhite};
  b.Paint([](int x, int y) { return x == y ? 0u : 1u; });
  return b.Build();
}

class ImageFileTest : public ::testing::Test {
 protected:
  // Adds a bitmap to the next slot as the header reader would.
  void Add(const std::string& name, const std::string& bytes, uint8_t lod2 = 0) {
    platform_.AddFile(name, bytes);
    ImageEntry& entry = table_.slots[used_++];
    entry.path = name;
    entry.lod2 = lod2;
    ASSERT_EQ(ParseBitmapHeader({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                static_cast<int64_t>(bytes.size()), entry),
              HeaderVerdict::kAccepted);
  }
  FakePlatform platform_;
  ImageTable table_;
  int used_ = 0;
};

// The fill is never empty, so even no pictures give one whole unit of 256 zero bytes.
TEST_F(ImageFileTest, AnEmptyTableGivesOnlyTheFill) {
  ASSERT_TRUE(WriteImageFile(platform_, table_, kOutput, 0));
  EXPECT_EQ(FileBytes(platform_, kOutput), Bytes(256, 0));
}

TEST_F(ImageFileTest, HeaderDataBlockAndFill) {
  Add("d.bmp", Diagonal(), 1);
  ASSERT_TRUE(WriteImageFile(platform_, table_, kOutput, 0));
  // Height 8 and width 8 as packed BCD, then 00 01, then byte 7 = 1 for the LOD2 picture. The 8
  // block bytes follow, then zeros up to 256.
  Bytes expected = {0x00, 0x08, 0x00, 0x08, 0x00, 0x01, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0,
                    0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  expected.resize(256, 0);
  EXPECT_EQ(FileBytes(platform_, kOutput), expected);
  // After the rename, no temporary name is left in the directory.
  EXPECT_TRUE(platform_.FilesStartingWith(TemporaryOutputPath(kOutput)).empty());
}

TEST_F(ImageFileTest, NoHeaderIsJudgedByItsLow16Bits) {
  Add("d.bmp", Diagonal());
  const struct {
    int32_t noHeader;
    bool headers;
  } cases[] = {{0, true}, {1, false}, {65536, true}, {65537, false}, {-1, false},
               {-65536, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteImageFile(platform_, table_, kOutput, c.noHeader));
    Bytes bytes = FileBytes(platform_, kOutput);
    ASSERT_EQ(bytes.size(), 256u);
    // The first block byte, 0x80, lands after the 16 header bytes when headers are written, and at
    // 0 when they are not.
    EXPECT_EQ(bytes[c.headers ? 16 : 0], 0x80) << c.noHeader;
  }
}

// 2 x (16 + 240) = 512 is already a multiple of 256, yet a full 256-byte unit still follows,
// giving 768.
TEST_F(ImageFileTest, PicturesEndingOnAMultipleOf256GetAWholeFillUnit) {
  // 2 pictures of 16 header bytes + 240 data bytes (width 8, height 240).
  BmpBuilder b;
  b.height = 240;
  b.Paint([](int, int) { return 0u; });
  Add("a.bmp", b.Build());
  Add("b.bmp", b.Build());
  ASSERT_TRUE(WriteImageFile(platform_, table_, kOutput, 0));
  Bytes bytes = FileBytes(platform_, kOutput);
  ASSERT_EQ(bytes.size(), 768u);
  EXPECT_EQ(Bytes(bytes.begin() + 512, bytes.end()), Bytes(256, 0));
}

// Only the last four digits are kept: 12345 becomes 23 45 and 65535 becomes 55 35. lod2 defaults
// to 0, so byte 7 is 0.
TEST_F(ImageFileTest, FiveDigitSizesKeepTheirLastFourDigits) {
  ImageEntry entry;
  entry.height = 12345;
  entry.width = 65535;
  std::array<uint8_t, 16> header = EntryHeader(entry);
  EXPECT_EQ(Bytes(header.begin(), header.begin() + 8),
            (Bytes{0x23, 0x45, 0x55, 0x35, 0x00, 0x01, 0x00, 0x00}));
}

TEST_F(ImageFileTest, APictureThatCannotBeReadIsLeftOutWhole) {
  Add("a.bmp", Diagonal());
  Add("gone.bmp", Diagonal());
  Add("c.bmp", Diagonal(), 1);
  // The file goes after its header was read, so its conversion gives kCannotRead.
  platform_.RemoveFile("gone.bmp");
  ASSERT_TRUE(WriteImageFile(platform_, table_, kOutput, 0));
  Bytes bytes = FileBytes(platform_, kOutput);
  ASSERT_EQ(bytes.size(), 256u);
  // The first picture takes 16 + 8 = 24 bytes, so the third picture's header starts at 24 and its
  // LOD2 byte is at 31.
  EXPECT_EQ(bytes[24 + 7], 1) << "the third picture follows the first directly";
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_EQ(platform_.messages[0],
            (RecordedMessage{MessageIcon::kQuestion, std::string(kBitmapRead), "gone.bmp"}));
}

TEST_F(ImageFileTest, APictureWithoutMemoryIsLeftOutWhole) {
  BmpBuilder big;
  big.width = 64;
  big.height = 64;
  big.Paint([](int, int) { return 0u; });
  Add("a.bmp", Diagonal());
  Add("big.bmp", big.Build());
  // A limit of 100 bytes lets the 8 x 8 picture convert but not the 64 x 64 one. Without headers,
  // the output is 8 block bytes plus fill.
  platform_.allocationLimit = 100;
  ASSERT_TRUE(WriteImageFile(platform_, table_, kOutput, 1));
  Bytes bytes = FileBytes(platform_, kOutput);
  EXPECT_EQ(bytes.size(), 256u);
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_EQ(platform_.messages[0].text, kBitmapMemory);
  EXPECT_EQ(platform_.messages[0].name, "big.bmp");
}

TEST_F(ImageFileTest, TheTableEndsAtTheFirstEmptySlot) {
  Add("a.bmp", Diagonal());
  // Writing stops at the first empty slot, so the copy in slot 2 is never converted.
  table_.slots[2] = table_.slots[0];  // beyond the empty slot 1: never reached
  ASSERT_TRUE(WriteImageFile(platform_, table_, kOutput, 1));
  EXPECT_EQ(FileBytes(platform_, kOutput).size(), 256u);
  // The single open of a.bmp shows that the copy in slot 2 was never read.
  EXPECT_EQ(platform_.opensForReading["/job/a.bmp"], 1);
}

TEST_F(ImageFileTest, AFullDiskEndsTheJobAndLeavesNoFile) {
  Add("a.bmp", Diagonal());
  // Every space is below the 256 bytes of output, so each run fails while writing and must remove
  // its temporary file.
  for (size_t space : {0u, 10u, 20u, 255u}) {
    platform_.diskSpace = space;
    platform_.messages.clear();
    EXPECT_FALSE(WriteImageFile(platform_, table_, kOutput, 0)) << space;
    EXPECT_FALSE(platform_.HasFile(kOutput)) << space;
    EXPECT_TRUE(platform_.FilesStartingWith(TemporaryOutputPath(kOutput)).empty()) << space;
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0],
              (RecordedMessage{MessageIcon::kError, std::string(kOutputWrite), kOutput}));
  }
}

TEST_F(ImageFileTest, AnOutputThatCannotBeCreated) {
  // The first name can be neither created nor found, so the job ends at once rather than trying
  // the next name.
  platform_.uncreatable.insert(TemporaryOutputName(kOutput, platform_.processId, 0));
  EXPECT_FALSE(WriteImageFile(platform_, table_, kOutput, 0));
  EXPECT_FALSE(platform_.HasFile(kOutput));
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_EQ(platform_.messages[0],
            (RecordedMessage{MessageIcon::kError, std::string(kOutputCreate), kOutput}));
}

TEST_F(ImageFileTest, TakenTemporaryNamesAreLeftAloneAndSkipped) {
  // Files of a killed run, or of a run beside this one, under the names this
  // run would try first: they keep their bytes, and the output takes the
  // next free name. When every name is taken, the job ends.
  Add("d.bmp", Diagonal());
  const std::string first = TemporaryOutputName(kOutput, platform_.processId, 0);
  const std::string second = TemporaryOutputName(kOutput, platform_.processId, 1);
  EXPECT_EQ(first, "/job/Image.img.quendrix-tmp-4242-0");
  platform_.AddFile(first, "other run");
  // A directory takes the second name, so the output is written under the third.
  platform_.AddDirectory(second);
  ASSERT_TRUE(WriteImageFile(platform_, table_, kOutput, 1));
  EXPECT_EQ(FileBytes(platform_, kOutput).size(), 256u);
  // The directory is not listed, and the other run's file keeps its name and bytes.
  EXPECT_EQ(platform_.FilesStartingWith(TemporaryOutputPath(kOutput)),
            std::vector<std::string>{first});
  EXPECT_EQ(platform_.FileBytes(first), "other run");

  // Names 2 to 99 cover every attempt the writer makes, so no name is left free.
  for (int attempt = 2; attempt < 100; ++attempt) {
    platform_.AddFile(TemporaryOutputName(kOutput, platform_.processId, attempt), "");
  }
  // The output from the first run is removed, so the check below shows that the failed run made
  // none.
  platform_.RemoveFile(kOutput);
  EXPECT_FALSE(WriteImageFile(platform_, table_, kOutput, 1));
  EXPECT_FALSE(platform_.HasFile(kOutput));
  EXPECT_EQ(platform_.messages,
            (std::vector<RecordedMessage>{{MessageIcon::kError, std::string(kOutputCreate), kOutput}}));
  EXPECT_EQ(platform_.FileBytes(first), "other run");
}

}  // namespace
}  // namespace quendrix
