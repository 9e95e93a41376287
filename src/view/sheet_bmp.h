#pragma once

// The contact sheet as a Windows bitmap, which every Windows opens without
// further software: 4 bits a pixel, the sheet's four colours as its palette,
// uncompressed rows stored bottom-up, each padded to a multiple of 4 bytes.

#include <cstdint>
#include <span>
#include <string>

#include "view/contact_sheet.h"
#include "view/failure.h"

namespace quendrix::view {

// File header (14 bytes), info header (40) and palette (4 entries of 4).
inline constexpr size_t kSheetBmpHeaderLength = 14 + 40 + 4 * kSheetColorCount;

// Bytes of one stored row of a sheet `width` pixels wide.
uint64_t SheetBmpRowLength(uint32_t width);

// Fills `header` with the headers and palette of the sheet's file. Returns
// false when the sheet is too large for the format's 32-bit file length.
bool EncodeSheetBmpHeader(const Sheet& sheet,
                          std::span<uint8_t, kSheetBmpHeaderLength> header);

// Packs sheet row `y` (0 the top row) into `row`, SheetBmpRowLength bytes:
// two pixels a byte, the left one in the high half, padding zero.
void EncodeSheetBmpRow(const Sheet& sheet, uint32_t y, std::span<uint8_t> row);

// Writes the sheet as a BMP file. False, with why in `error`, when it could
// not be written (and then leaves no file).
bool WriteBmp(const Sheet& sheet, const std::string& path, std::string& error);

}  // namespace quendrix::view
