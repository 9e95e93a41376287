/*
 * Tests the contact sheet from plan to file. Lay packs synthetic pictures into a headerless byte
 * block with records, PlanSheet places them and DrawSheet paints them, and the sheet is then
 * written as both PNG and BMP and decoded again. ExpectSheetShows checks each picture and its
 * frame at its placement, and compares the total black pixel count with the sources, so no black
 * may appear outside the pictures. Further cases check row wrapping, the default per-picture
 * scale, the refusal of an oversized sheet, and that a failed write leaves no file.
 */
#include "view/contact_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/scratch_directory.h"
#include "testing/view_test_files.h"
#include "view/sheet_bmp.h"
#include "view/sheet_png.h"

namespace quendrix::view {
namespace {

using quendrix::testing::Bytes;
using quendrix::testing::Rgb;

// Turns one of the sheet's palette entries into the test's red, green and blue colour, so decoded
// pixels can be compared with what the sheet meant to paint.
Rgb Palette(SheetColor color) {
  return {kSheetPalette[color][0], kSheetPalette[color][1],
          kSheetPalette[color][2]};
}

// A synthetic picture: its size, and whether the pixel at (x, y) should be black.
struct Source {
  int width;
  int height;
  std::function<bool(int x, int y)> black;
};

// A file of the pictures without headers, each block where the records say.
struct Drawn {
  Bytes file;
  std::vector<PictureRecord> pictures;
};

// Numbers the records from 1 in file order and gives each block the offset and length of the
// raster just appended, so DrawSheet can find the pictures only through the records.
Drawn Lay(const std::vector<Source>& sources) {
  Drawn drawn;
  // Without this byte the first block would sit at offset 0, and a block offset that DrawSheet
  // ignored would go unnoticed.
  drawn.file.push_back(0xEE);  // the blocks need not start the file
  for (const Source& source : sources) {
    Bytes block = quendrix::testing::ColumnRaster(source.width, source.height,
                                                  source.black);
    PictureRecord record;
    record.number = static_cast<int>(drawn.pictures.size()) + 1;
    record.width = static_cast<uint32_t>(source.width);
    record.height = static_cast<uint32_t>(source.height);
    record.blockOffset = drawn.file.size();
    record.blockLength = block.size();
    drawn.pictures.push_back(record);
    drawn.file.insert(drawn.file.end(), block.begin(), block.end());
  }
  return drawn;
}

// The three colours the decoded sheet is checked for: background, picture black and frame.
const quendrix::testing::SheetColors kColors = {
    Palette(kSheetWhite), Palette(kSheetBlack), Palette(kSheetFrame)};

// Checks the decoded sheet against the sources: each picture where the plan
// puts it, in its frame, and no black anywhere else.
void ExpectSheetShows(const quendrix::testing::DecodedPng& png,
                      const std::vector<Source>& sources, const SheetPlan& plan) {
  ASSERT_TRUE(png.ok) << png.error;
  ASSERT_EQ(png.width, plan.width);
  ASSERT_EQ(png.height, plan.height);
  uint64_t blackPixels = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const Source& source = sources[i];
    const SheetPlacement& at = plan.placements[i];
    EXPECT_EQ(quendrix::testing::CheckDrawnPicture(png, at.x, at.y, at.scale,
                                                   source.width, source.height,
                                                   source.black, kColors),
              "")
        << "picture " << i + 1;
    for (int y = 0; y < source.height; ++y) {
      for (int x = 0; x < source.width; ++x) {
        // Each black source pixel becomes a scale by scale square; at scale 3, a picture with 10
        // black pixels adds 90.
        blackPixels += source.black(x, y) ? at.scale * at.scale : 0;
      }
    }
  }
  // Compared with the count over the whole sheet, so black anywhere outside a picture, such as in
  // a frame or a gap, makes the two differ.
  EXPECT_EQ(quendrix::testing::CountPixels(png, kColors.black), blackPixels);
}

TEST(ContactSheet, DrawsEveryPictureFramedAndScaled) {
  // The sources cover a picture whose edge is white, a single pixel, a zero width, an odd width
  // and a picture with no black at all.
  const std::vector<Source> sources = {
      // A white border on black, so the edges must come from the frame.
      {13, 9, [](int x, int y) { return x > 0 && x < 12 && y > 0 && y < 8; }},
      {1, 1, [](int, int) { return true; }},
      {0, 4, [](int, int) { return true; }},  // nothing to draw but the frame
      {17, 3, [](int x, int y) { return (x * 3 + y) % 4 == 0 || x == 16; }},
      {8, 8, [](int, int) { return false; }},
  };
  const Drawn drawn = Lay(sources);
  // Two fixed scales and the per-picture default; every source here is small enough that the
  // default gives 8.
  for (uint32_t scale : {1u, 3u, kEachPictureScale}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const SheetPlan plan = PlanSheet(drawn.pictures, scale);
    for (const SheetPlacement& at : plan.placements) {
      EXPECT_EQ(at.scale, scale == kEachPictureScale ? 8u : scale);
    }
    Sheet sheet;
    std::string error;
    // Both writers receive the same Sheet, so a single drawing checks the PNG and BMP encoders
    // alike.
    ASSERT_TRUE(DrawSheet(drawn.file, drawn.pictures, plan, sheet, error)) << error;
    ScratchDirectory dir;
    const std::string png = dir.File("sheet.png");
    ASSERT_TRUE(WritePng(sheet, png, error)) << error;
    ExpectSheetShows(quendrix::testing::ReadPng(png), sources, plan);
    const std::string bmp = dir.File("sheet.bmp");
    ASSERT_TRUE(WriteBmp(sheet, bmp, error)) << error;
    ExpectSheetShows(quendrix::testing::ReadBmp(bmp), sources, plan);
  }
}

// For each case: every placement lies inside the sheet with a gap around its frame, each new row
// starts lower than the row before, and within a row each picture starts right of its neighbour's
// frame by at least a gap.
TEST(ContactSheet, PlanKeepsFileOrderAndWraps) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    uint32_t scale;
    size_t rows;
  };
  const Case cases[] = {
      {"no pictures", {}, 1, 0},
      {"one row", {{10, 10}, {20, 5}, {0, 3}}, 4, 1},
      {"wraps at the row width", std::vector<std::pair<uint32_t, uint32_t>>(30, {100, 20}), 1, 4},
      {"a picture wider than a row", {{5, 5}, {3000, 2}, {5, 5}}, 1, 3},
      {"scaled past the row width", {{200, 10}, {200, 10}}, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PictureRecord> pictures;
    for (auto [w, h] : c.sizes) pictures.push_back({.width = w, .height = h});
    const SheetPlan plan = PlanSheet(pictures, c.scale);
    ASSERT_EQ(plan.placements.size(), pictures.size());
    EXPECT_GE(plan.width, 2 * kSheetGap);
    EXPECT_GE(plan.height, 2 * kSheetGap);
    size_t rows = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
      const SheetPlacement& p = plan.placements[i];
      EXPECT_EQ(p.scale, c.scale);
      // One past the frame's right column: the picture covers x to x + width*scale - 1 and its
      // frame the next column, so x 9, width 10 and scale 4 give 50.
      const uint64_t right = p.x + pictures[i].width * c.scale + 1;
      const uint64_t bottom = p.y + pictures[i].height * c.scale + 1;
      // The frame sits at x - 1, so this keeps at least a gap between the frame and the sheet's
      // left edge.
      EXPECT_GE(p.x, kSheetGap + 1);
      EXPECT_GE(p.y, kSheetGap + 1);
      EXPECT_LE(right + kSheetGap, plan.width);
      EXPECT_LE(bottom + kSheetGap, plan.height);
      // Rows are counted by a change of y, so the expected count holds only if every picture of a
      // row shares one y.
      if (i == 0 || p.y != plan.placements[i - 1].y) {
        ++rows;
        if (i > 0) {
          EXPECT_GT(p.y, plan.placements[i - 1].y);
        }
      } else {
        // Right of the one before, frames and a gap apart.
        const uint64_t before = plan.placements[i - 1].x +
                                pictures[i - 1].width * c.scale + 1;
        EXPECT_GE(p.x, before + kSheetGap + 1);
      }
    }
    // In "a picture wider than a row", the 3000-wide picture still gets placed, alone in its row,
    // so three pictures take three rows.
    EXPECT_EQ(rows, c.rows);
  }
}

// The default is the largest factor up to 8 that keeps both sides within 256 sheet pixels, and
// never less than 1. Width 48 gives 5, since 48*6 = 288. Height 64 gives 4, since 64*4 = 256 still
// fits. Sides of 0 allow 8.
TEST(ContactSheet, DefaultScaleEnlargesOnlySmallPictures) {
  struct Case {
    uint32_t width, height, scale;
  };
  const Case cases[] = {
      {16, 16, 8}, {0, 0, 8}, {48, 10, 5}, {10, 64, 4}, {255, 1, 1},
      {256, 1, 1}, {640, 480, 1}, {65535, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultScale({.width = c.width, .height = c.height}), c.scale)
        << c.width << " x " << c.height;
  }

  // Each picture by its own size: a large one does not shrink the others.
  const std::vector<PictureRecord> mixed = {{.width = 300, .height = 200},
                                            {.width = 9, .height = 5},
                                            {.width = 100, .height = 20}};
  // With kEachPictureScale each picture takes its own default: 300 wide stays at 1, 9 x 5 gets 8,
  // and 100 wide gets 2, because a factor of 3 would reach 300.
  const SheetPlan plan = PlanSheet(mixed, kEachPictureScale);
  EXPECT_EQ(plan.placements[0].scale, 1u);
  EXPECT_EQ(plan.placements[1].scale, 8u);
  EXPECT_EQ(plan.placements[2].scale, 2u);
}

TEST(ContactSheet, RefusesASheetTooLargeToDraw) {
  std::vector<PictureRecord> pictures = {{.width = 65535, .height = 65535}};
  // One picture of the largest side, together with its frames and gaps, gives a plan that Fits
  // rejects.
  const SheetPlan plan = PlanSheet(pictures, 1);
  EXPECT_FALSE(plan.Fits());
  Sheet sheet;
  std::string error;
  // The file bytes are empty, so the refusal is checked through the message, which must name the
  // plan's size; the sheet is left without pixels.
  EXPECT_FALSE(DrawSheet({}, pictures, plan, sheet, error));
  EXPECT_NE(error.find("65553 x 65553"), std::string::npos) << error;
  EXPECT_FALSE(sheet.pixels);
}

TEST(ContactSheet, WriteFailureNamesTheFileAndLeavesNone) {
  const Drawn drawn = Lay({{8, 8, [](int x, int) { return x % 2 == 0; }}});
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(DrawSheet(drawn.file, drawn.pictures, PlanSheet(drawn.pictures, 1),
                        sheet, error)) << error;
  ScratchDirectory dir;
  // The directory "missing" is never created, so opening fails with the system's error for both
  // writers.
  for (const char* name : {"missing/sheet.png", "missing/sheet.bmp"}) {
    const std::string path = dir.File(name);
    const bool written = std::string(name).ends_with(".bmp") ? WriteBmp(sheet, path, error)
                                                              : WritePng(sheet, path, error);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    // A failed write must not leave a partial file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

}  // namespace
}  // namespace quendrix::view
