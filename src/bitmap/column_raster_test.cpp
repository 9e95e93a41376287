#include "bitmap/column_raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "testing/random_picture.h"

namespace quendrix {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Fast(RasterPath path, const Picture& picture) {
  Bytes block(BlockSize(picture.entry), 0x5A);
  ConvertPixels(picture.entry, picture.pixels.data(), block.data(), path);
  return block;
}

class ColumnRasterTest : public ::testing::TestWithParam<RasterPath> {
 protected:
  void SetUp() override {
    if (!RasterPathAvailable(GetParam())) {
      GTEST_SKIP() << "this processor cannot take this path";
    }
  }

  // Converts the picture both ways; true when the bytes agree.
  bool Agrees(const Picture& picture) {
    Bytes expected = Reference(picture);
    Bytes actual = Fast(GetParam(), picture);
    if (actual == expected) return true;
    size_t at = 0;
    while (actual[at] == expected[at]) ++at;
    ADD_FAILURE() << picture.Describe() << ": byte " << at << " (band "
                  << at / picture.entry.height << ", row " << at % picture.entry.height
                  << ") is " << int{actual[at]} << ", the per-bit conversion gives "
                  << int{expected[at]};
    return false;
  }
};

TEST_P(ColumnRasterTest, SmallPicturesOfEveryWidthMatchThePerBitConversion) {
  // Every width up to 70 covers each partial band and the scalar tails after
  // the vector loops; the heights fill a tile of 128 rows only in part, on
  // either side of the 16 rows of an AVX2 transposition step.
  std::mt19937 rng(20240611);
  for (uint16_t bitCount : {1, 4, 8}) {
    for (uint16_t width = 0; width <= 70; ++width) {
      for (uint16_t height : {1, 2, 7, 15, 16, 17, 33}) {
        for (bool topDown : {false, true}) {
          if (!Agrees(RandomPicture(rng, bitCount, width, height, topDown))) return;
        }
      }
    }
  }
}

TEST_P(ColumnRasterTest, WidePicturesMatchThePerBitConversion) {
  // Widths around whole 16-band blocks of the transposition and whole
  // vectors of each depth, and rows wider than one strip (256 bands); 150
  // rows make a second, short tile of 128 rows.
  std::mt19937 rng(977);
  for (uint16_t bitCount : {1, 4, 8}) {
    for (uint16_t width : {127, 128, 129, 255, 256, 257, 511, 1000, 2047, 8191, 8200}) {
      for (uint16_t height : {16, 19, 48, 64, 150}) {
        for (bool topDown : {false, true}) {
          if (!Agrees(RandomPicture(rng, bitCount, width, height, topDown))) return;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, ColumnRasterTest,
                         ::testing::Values(RasterPath::kPortable, RasterPath::kAvx2,
                                           RasterPath::kAvx512),
                         [](const ::testing::TestParamInfo<RasterPath>& info) {
                           switch (info.param) {
                             case RasterPath::kAvx2:
                               return "Avx2";
                             case RasterPath::kAvx512:
                               return "Avx512";
                             default:
                               return "Portable";
                           }
                         });

}  // namespace
}  // namespace quendrix
