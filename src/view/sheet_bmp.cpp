/*
 * Writes the contact sheet as an uncompressed 4-bit BMP. EncodeSheetBmpHeader builds the file
 * header, info header and palette as one fixed block. EncodeSheetBmpRow packs one sheet row of
 * palette indices two to a byte. WriteBmp writes the header, then the rows bottom to top through a
 * single reused row buffer, and Finish closes the file, keeping the first error and removing the
 * file on any failure.
 */
#include "view/sheet_bmp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "model/image_table.h"

namespace quendrix::view {
namespace {

constexpr uint16_t kBitsPerPixel = 4;

// Little-endian, as BMP stores every field; only the low 16 bits of value are kept.
void Put16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
  Put16(at, value);
  Put16(at + 2, value >> 16);
}

// Closes `out`; the first error of writing, flushing or closing it, or an
// empty string. On error the file is removed.
bool Finish(std::FILE* out, const std::string& path, int writeError,
            std::string& error) {
  // An error already recorded from fwrite takes precedence; flush and close errors are kept only
  // when none was recorded, and EIO is reported when a step failed but gave no errno.
  const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
  if (!flushed && writeError == 0) writeError = errno;
  // The file is closed even after an error, so the handle is released before the file is removed.
  const bool closed = std::fclose(out) == 0;
  if (!closed && writeError == 0) writeError = errno;
  if (flushed && closed && writeError == 0) return true;
  std::remove(path.c_str());
  return Fail(error,
              path + ": " + std::strerror(writeError != 0 ? writeError : EIO));
}

}  // namespace

uint64_t SheetBmpRowLength(uint32_t width) {
  return PaddedRowBytes(width, kBitsPerPixel);
}

bool EncodeSheetBmpHeader(const Sheet& sheet,
                          std::span<uint8_t, kSheetBmpHeaderLength> header) {
  // For example, a 5-pixel-wide sheet packs into 3 bytes a row, padded to 4, so 10 rows need 40
  // pixel bytes after the 70-byte header (14 + 40 + 4 * 4).
  const uint64_t pixelBytes = SheetBmpRowLength(sheet.width) * sheet.height;
  const uint64_t fileLength = kSheetBmpHeaderLength + pixelBytes;
  // The info header stores width and height as signed 32-bit fields, so larger sides could not be
  // represented.
  if (fileLength > std::numeric_limits<uint32_t>::max() ||
      sheet.width > uint32_t{std::numeric_limits<int32_t>::max()} ||
      sheet.height > uint32_t{std::numeric_limits<int32_t>::max()}) {
    return false;
  }
  std::memset(header.data(), 0, header.size());
  uint8_t* h = header.data();
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, static_cast<uint32_t>(fileLength));
  Put32(h + 10, kSheetBmpHeaderLength);  // where the pixel rows start
  uint8_t* info = h + 14;
  Put32(info, 40);
  Put32(info + 4, sheet.width);
  Put32(info + 8, sheet.height);  // positive: bottom-up
  Put16(info + 12, 1);            // planes
  Put16(info + 14, kBitsPerPixel);
  Put32(info + 16, 0);  // uncompressed
  Put32(info + 20, static_cast<uint32_t>(pixelBytes));
  Put32(info + 24, 2835);  // 72 pixels an inch
  Put32(info + 28, 2835);
  Put32(info + 32, kSheetColorCount);
  Put32(info + 36, kSheetColorCount);
  uint8_t* palette = info + 40;
  // BMP palette entries are blue, green, red and a reserved zero byte, the reverse of
  // kSheetPalette's order.
  for (int c = 0; c < kSheetColorCount; ++c) {
    palette[4 * c] = kSheetPalette[c][2];  // blue, green, red, 0
    palette[4 * c + 1] = kSheetPalette[c][1];
    palette[4 * c + 2] = kSheetPalette[c][0];
  }
  return true;
}

void EncodeSheetBmpRow(const Sheet& sheet, uint32_t y, std::span<uint8_t> row) {
  // Zeroing first leaves the padding bytes at zero and lets the loop OR each half-byte into place.
  std::memset(row.data(), 0, row.size());
  const uint8_t* pixels = &sheet.pixels[uint64_t{y} * sheet.width];
  for (uint32_t x = 0; x < sheet.width; ++x) {
    // Even x goes to the high half: x 0 and 1 share row[0], and x 2 starts row[1].
    row[x / 2] |= static_cast<uint8_t>((pixels[x] & 0x0F) << (x % 2 == 0 ? 4 : 0));
  }
}

bool WriteBmp(const Sheet& sheet, const std::string& path, std::string& error) {
  uint8_t header[kSheetBmpHeaderLength];
  if (!EncodeSheetBmpHeader(sheet, header)) {
    return Fail(error,
                path + ": the contact sheet is too large for a BMP file");
  }
  const uint64_t rowLength = SheetBmpRowLength(sheet.width);
  // One buffer serves every row; nothrow turns a failed allocation into an error message instead
  // of an exception.
  std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowLength]);
  if (!row) {
    return Fail(error,
                path + ": not enough memory for a row of the contact sheet");
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return Fail(error, path + ": " + std::strerror(errno));
  int writeError = 0;
  if (std::fwrite(header, 1, sizeof header, out) != sizeof header) {
    writeError = errno;
  }
  // y counts down from the height, so the bottom row is written first, as the positive height in
  // the header requires; the loop stops at the first failed write.
  for (uint32_t y = sheet.height; y > 0 && writeError == 0; --y) {
    EncodeSheetBmpRow(sheet, y - 1, {row.get(), rowLength});
    if (std::fwrite(row.get(), 1, rowLength, out) != rowLength) writeError = errno;
  }
  // A buffered write error may show only in the stream's error flag, with no errno from fwrite.
  if (writeError == 0 && std::ferror(out)) writeError = EIO;
  return Finish(out, path, writeError, error);
}

}  // namespace quendrix::view
