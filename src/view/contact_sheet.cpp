/*
 * Lays pictures out on a contact sheet and draws them into a buffer of one palette index per
 * pixel. PlanSheet fixes each picture's scale, then places framed pictures left to right with
 * kSheetGap between them, wrapping when the next one would pass the row limit. DrawSheet allocates
 * the planned size, fills it with background and draws each picture at its placement. It indexes
 * placements by picture, so the plan must come from the same pictures in the same order.
 */
#include "view/contact_sheet.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "view/failure.h"

namespace quendrix::view {
namespace {

constexpr uint32_t kLargestDefaultScale = 8;
constexpr uint64_t kSmallPicture = 256;

// A framed picture's width or height on the sheet.
uint64_t Framed(uint32_t pixels, uint32_t scale) {
  // One frame pixel on each side: 10 pixels at scale 3 take 32.
  return uint64_t{pixels} * scale + 2;
}

void FillRect(Sheet& sheet, uint64_t x, uint64_t y, uint64_t width,
              uint64_t height, uint8_t color) {
  for (uint64_t row = y; row < y + height; ++row) {
    std::memset(&sheet.pixels[row * sheet.width + x], color, width);
  }
}

void DrawPicture(std::span<const uint8_t> file, const PictureRecord& picture,
                 SheetPlacement at, Sheet& sheet) {
  const uint32_t scale = at.scale;
  // The frame is filled as a solid rectangle first; the pixels then cover all of it but the
  // one-pixel border.
  FillRect(sheet, at.x - 1, at.y - 1, Framed(picture.width, scale),
           Framed(picture.height, scale), kSheetFrame);
  std::span<const uint8_t> block =
      file.subspan(picture.blockOffset, picture.blockLength);
  const uint64_t drawnWidth = uint64_t{picture.width} * scale;
  for (uint32_t y = 0; y < picture.height; ++y) {
    uint8_t* row = &sheet.pixels[(at.y + uint64_t{y} * scale) * sheet.width + at.x];
    for (uint32_t x = 0; x < picture.width; ++x) {
      const uint8_t color =
          PixelIsBlack(block, picture.height, x, y) ? kSheetBlack : kSheetWhite;
      std::memset(row + uint64_t{x} * scale, color, scale);
    }
    // Copies the first sheet row to the next scale - 1 rows, making each picture pixel a square.
    for (uint32_t copy = 1; copy < scale; ++copy) {
      std::memcpy(row + uint64_t{copy} * sheet.width, row, drawnWidth);
    }
  }
}

}  // namespace

uint32_t DefaultScale(const PictureRecord& picture) {
  // At least 1, so an empty picture does not divide by zero. For example, 40 x 20 gives 256 / 40 =
  // 6, 10 x 10 gives 25 clamped to 8, and 300 wide gives 0 raised to 1.
  const uint64_t largest = std::max({uint32_t{1}, picture.width, picture.height});
  return static_cast<uint32_t>(
      std::clamp<uint64_t>(kSmallPicture / largest, 1, kLargestDefaultScale));
}

SheetPlan PlanSheet(std::span<const PictureRecord> pictures, uint32_t scale) {
  auto scaleOf = [scale](const PictureRecord& picture) {
    return scale == kEachPictureScale ? DefaultScale(picture) : scale;
  };
  SheetPlan plan;
  // Widened so a picture wider than a row still fits with its gaps: 1500 wide at scale 1 frames to
  // 1502 and sets the limit to 1518.
  uint64_t rowLimit = kSheetRowWidth;
  for (const PictureRecord& picture : pictures) {
    rowLimit = std::max(rowLimit,
                        Framed(picture.width, scaleOf(picture)) + 2 * kSheetGap);
  }
  uint64_t x = kSheetGap;
  uint64_t y = kSheetGap;
  uint64_t rowHeight = 0;
  plan.width = 2 * kSheetGap;
  for (const PictureRecord& picture : pictures) {
    const uint32_t factor = scaleOf(picture);
    const uint64_t width = Framed(picture.width, factor);
    // The first picture of a row never wraps, whatever its width.
    if (x > kSheetGap && x + width + kSheetGap > rowLimit) {
      y += rowHeight + kSheetGap;
      x = kSheetGap;
      rowHeight = 0;
    }
    plan.placements.push_back({x + 1, y + 1, factor});
    x += width + kSheetGap;
    rowHeight = std::max(rowHeight, Framed(picture.height, factor));
    plan.width = std::max(plan.width, x);
  }
  // With no pictures, the sheet is 16 x 16 of background.
  plan.height = y + rowHeight + kSheetGap;
  return plan;
}

bool DrawSheet(std::span<const uint8_t> file,
               std::span<const PictureRecord> pictures, const SheetPlan& plan,
               Sheet& sheet, std::string& error) {
  if (!plan.Fits()) {
    return Fail(error, "the contact sheet would be " +
                           std::to_string(plan.width) + " x " +
                           std::to_string(plan.height) + " pixels, more than " +
                           std::to_string(kMaxSheetPixels));
  }
  const uint64_t size = plan.width * plan.height;
  // nothrow, so a failed allocation is reported through error instead of being thrown.
  sheet.pixels.reset(new (std::nothrow) uint8_t[size]);
  if (!sheet.pixels) {
    return Fail(error, "not enough memory for a contact sheet of " +
                           std::to_string(plan.width) + " x " +
                           std::to_string(plan.height) + " pixels");
  }
  sheet.width = static_cast<uint32_t>(plan.width);
  sheet.height = static_cast<uint32_t>(plan.height);
  std::memset(sheet.pixels.get(), kSheetBackground, size);
  for (size_t i = 0; i < pictures.size(); ++i) {
    DrawPicture(file, pictures[i], plan.placements[i], sheet);
  }
  return true;
}

}  // namespace quendrix::view
