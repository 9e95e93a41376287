#include "bitmap/pixel_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bitmap/column_raster.h"
#include "bitmap/per_bit_raster.h"
#include "testing/bmp_builder.h"
#include "testing/fake_platform.h"
#include "testing/random_picture.h"

namespace quendrix {
namespace {

using Bytes = std::vector<uint8_t>;

// An entry whose rows fill its dataSize bytes, bottom row first.
ImageEntry Entry(uint16_t bitCount, uint16_t width, uint16_t height, size_t dataSize) {
  ImageEntry entry;
  entry.bitCount = bitCount;
  entry.width = width;
  entry.height = height;
  entry.dataSize = static_cast<int32_t>(dataSize);
  entry.rows.stride = height > 0 ? static_cast<uint32_t>(dataSize / height) : 0;
  entry.colorTable.fill(kBlack);
  entry.colorTable[0] = kWhite;
  return entry;
}

// Conversion through the platform: pieces, seeks and failures.
class ConvertEntryTest : public ::testing::Test {
 protected:
  ConvertResult Run(const ImageEntry& entry, Bytes* block) {
    const uint8_t* out = nullptr;
    ConvertResult result = ConvertEntry(platform_, entry, buffers_, &out);
    if (out != nullptr) block->assign(out, out + BlockSize(entry));
    return result;
  }
  FakePlatform platform_;
  ConversionBuffers buffers_;
};

TEST_F(ConvertEntryTest, ReadsLargePixelDataInPiecesWithTheSameResult) {
  // 8-bit, rows of 7 bytes and 3 bytes more, more pixel data than the
  // conversion window holds: the rows are read, in pieces of at most 32767
  // bytes, each after a seek to its own offset; the 3 bytes after them are not.
  const uint16_t width = 7;
  const uint16_t height = 60000;
  const size_t dataSize = size_t{width} * height + 3;
  ImageEntry entry = Entry(8, width, height, dataSize);
  entry.rows.stride = width;
  entry.path = "big.bmp";
  entry.dataOffset = 100;
  std::string file(100, 'h');
  Bytes pixels(dataSize);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i * 7919) % 3 == 0 ? 0 : 1;
  file.append(pixels.begin(), pixels.end());
  platform_.AddFile("big.bmp", file);
  Bytes block;
  ASSERT_EQ(Run(entry, &block), ConvertResult::kConverted);
  Bytes reference(BlockSize(entry));
  ConvertPixelsPerBit(entry, pixels.data(), reference.data());
  EXPECT_EQ(block, reference);
  ASSERT_EQ(platform_.readLog.size() % 2, 0u);
  size_t read = 0;
  for (size_t i = 0; i < platform_.readLog.size(); i += 2) {
    EXPECT_EQ(platform_.readLog[i], "seek " + std::to_string(100 + read));
    size_t piece = 0;
    ASSERT_EQ(std::sscanf(platform_.readLog[i + 1].c_str(), "read %zu", &piece), 1)
        << platform_.readLog[i + 1];
    EXPECT_LE(piece, 32767u);
    read += piece;
  }
  EXPECT_EQ(read, dataSize - 3);
}

TEST_F(ConvertEntryTest, AFileThatShrankOrVanishedCannotBeRead) {
  ImageEntry entry = Entry(8, 4, 1, 4);
  entry.path = "short.bmp";
  entry.dataOffset = 10;
  platform_.AddFile("short.bmp", std::string(12, '\0'));
  Bytes block;
  EXPECT_EQ(Run(entry, &block), ConvertResult::kCannotRead);
  entry.path = "gone.bmp";
  EXPECT_EQ(Run(entry, &block), ConvertResult::kCannotRead);
}

TEST_F(ConvertEntryTest, MemoryThatCannotBeHad) {
  ImageEntry entry = Entry(8, 4, 1, 4);
  entry.path = "a.bmp";
  platform_.AddFile("a.bmp", std::string(4, '\0'));
  platform_.allocationLimit = 3;
  Bytes block;
  EXPECT_EQ(Run(entry, &block), ConvertResult::kNoMemory);
  EXPECT_EQ(platform_.opensForReading.count("/job/a.bmp"), 0u) << "nothing opened";
}

TEST_F(ConvertEntryTest, EntriesThatDoNotFitTheirPixelsAreNeverConverted) {
  ImageEntry entry = Entry(8, 8, 0, 8);  // height 0 would divide by zero
  Bytes block;
  EXPECT_EQ(Run(entry, &block), ConvertResult::kCannotRead);
  entry = Entry(8, 9, 1, 8);  // a row needs 9 bytes
  EXPECT_EQ(Run(entry, &block), ConvertResult::kCannotRead);
}

// A bitmap file that hands out its bytes in small pieces, as a pipe or a
// network file may: at most `piece` bytes a read.
class TricklingFile : public InputFile {
 public:
  TricklingFile(Bytes bytes, size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
  bool Seek(int64_t offset) override {
    if (offset < 0) return false;
    position_ = static_cast<size_t>(offset);
    return true;
  }
  int64_t Read(void* buffer, size_t size) override {
    if (position_ >= bytes_.size()) return 0;
    const size_t count = std::min({size, piece_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return static_cast<int64_t>(count);
  }
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }

 private:
  Bytes bytes_;
  size_t piece_;
  size_t position_ = 0;
};

// The pixel data after `offset` bytes of headers, as in a bitmap file.
Bytes FileOf(const Picture& picture, size_t offset) {
  Bytes file(offset, 0x77);
  file.insert(file.end(), picture.pixels.begin(), picture.pixels.end());
  return file;
}

TEST(ReadAndConvertTest, PicturesReadThroughTheWindowMatchThePerBitConversion) {
  // Pixel data larger than the window, so that it is read and converted in
  // several pieces; 8200 pixels of 8 bits make a tile larger than the usual
  // window. Reads deliver odd pieces, cutting rows anywhere.
  std::mt19937 rng(31);
  struct Case {
    uint16_t bitCount, width, height;
  };
  for (const Case c : {Case{8, 2047, 700}, Case{4, 3001, 513}, Case{1, 8000, 900},
                       Case{8, 8200, 300}, Case{8, 5, 1}}) {
    for (bool topDown : {false, true}) {
      Picture picture = RandomPicture(rng, c.bitCount, c.width, c.height, topDown);
      picture.entry.dataOffset = 1078;
      TricklingFile file(FileOf(picture, 1078), 65537);
      Bytes window(ConversionWindowSize(picture.entry));
      Bytes block(BlockSize(picture.entry), 0x5A);
      ASSERT_TRUE(ReadAndConvert(file, picture.entry, window.data(), block.data()))
          << picture.Describe();
      EXPECT_EQ(block, Reference(picture)) << picture.Describe();
      EXPECT_LE(window.size(), RowsEnd(picture.entry));
    }
  }
}

TEST(ReadAndConvertTest, OnlyTheRowsAreRead) {
  // A file that ends inside the rows cannot be read, even where the missing
  // byte is the last of a top-down picture's last row; one that ends where
  // the rows do converts, whatever bytes the pixel data claims beyond them.
  std::mt19937 rng(8);
  for (bool topDown : {false, true}) {
    Picture picture = RandomPicture(rng, 8, 40, 20, topDown);
    picture.entry.dataOffset = 54;
    Bytes bytes = FileOf(picture, 54);
    bytes.resize(54 + RowsEnd(picture.entry));
    Bytes window(ConversionWindowSize(picture.entry));
    Bytes block(BlockSize(picture.entry));
    TricklingFile whole(bytes, bytes.size());
    EXPECT_TRUE(ReadAndConvert(whole, picture.entry, window.data(), block.data()))
        << picture.Describe();
    EXPECT_EQ(block, Reference(picture)) << picture.Describe();
    bytes.pop_back();
    TricklingFile cut(bytes, bytes.size());
    EXPECT_FALSE(ReadAndConvert(cut, picture.entry, window.data(), block.data()))
        << picture.Describe();
  }
}

}  // namespace
}  // namespace quendrix
