/*
 * Builds bitmap bytes for tests: Paint packs a colour index per pixel into rows padded to 4 bytes,
 * in stored order, and Build lays out the 14-byte file header, the info header, the colour table,
 * the pixels and any 0xA5 trailing bytes. The info header is the 12-byte core form or the first
 * infoSize bytes of the 40-byte form. The file size and data offset are computed unless
 * fileSizeField or dataOffsetField override them. Build writes `pixels` as they stand, so Paint or
 * a direct assignment fills them first.
 */
#include "testing/bmp_builder.h"

#include <algorithm>
#include <cstdlib>

namespace quendrix {

void PutLe16(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

void PutLe32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

BmpBuilder& BmpBuilder::Paint(const std::function<unsigned(int, int)>& index) {
  const int rows = std::abs(height);
  // Rows are padded to a multiple of 4 bytes: width 8 at 1 bit gives (8 + 31) / 32 * 4 = 4 bytes.
  const size_t stride = ((size_t(width) * bitCount + 31) / 32) * 4;
  pixels.assign(stride * rows, 0);
  for (int stored = 0; stored < rows; ++stored) {
    // Stored row 0 is the bottom row (y = rows - 1) unless the height is negative.
    const int y = height < 0 ? stored : rows - 1 - stored;
    uint8_t* row = pixels.data() + stride * stored;
    for (int x = 0; x < width; ++x) {
      unsigned value = index(x, y);
      size_t bit = size_t(x) * bitCount;
      // Pixels fill each byte from its high bit: at 1 bit, x = 3 is bit 3 and shift = 8 - 1 - 3 =
      // 4.
      unsigned shift = 8 - bitCount - bit % 8;
      row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (value << shift));
    }
  }
  return *this;
}

std::string BmpBuilder::Build() const {
  // The core form's colour entries drop the reserved byte.
  const size_t entrySize = infoSize == 12 ? 3 : 4;
  const size_t offset = 14 + infoSize + colors.size() * entrySize;
  std::string bytes(offset + pixels.size() + trailingBytes, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLe32(bytes, 2, fileSizeField.value_or(static_cast<uint32_t>(bytes.size())));
  PutLe32(bytes, 10, dataOffsetField.value_or(static_cast<uint32_t>(offset)));
  if (infoSize == 12) {
    PutLe32(bytes, 14, infoSize);
    PutLe16(bytes, 18, static_cast<uint16_t>(width));
    PutLe16(bytes, 20, static_cast<uint16_t>(height));
    PutLe16(bytes, 22, 1);
    PutLe16(bytes, 24, bitCount);
  } else {
    // The 40-byte form, of which the first infoSize bytes are kept.
    std::string info(std::max<size_t>(infoSize, 40), '\0');
    PutLe32(info, 0, infoSize);
    PutLe32(info, 4, static_cast<uint32_t>(width));
    PutLe32(info, 8, static_cast<uint32_t>(height));
    PutLe16(info, 12, 1);
    PutLe16(info, 14, bitCount);
    PutLe32(info, 16, compression);
    PutLe32(info, 20, static_cast<uint32_t>(pixels.size()));
    PutLe32(info, 32, static_cast<uint32_t>(colors.size()));
    bytes.replace(14, infoSize, info, 0, infoSize);
  }
  for (size_t i = 0; i < colors.size(); ++i) {
    for (size_t k = 0; k < entrySize; ++k) {
      bytes[14 + infoSize + entrySize * i + k] = static_cast<char>(colors[i][k]);
    }
  }
  for (size_t i = 0; i < pixels.size(); ++i) bytes[offset + i] = static_cast<char>(pixels[i]);
  for (size_t i = 0; i < trailingBytes; ++i) bytes[offset + pixels.size() + i] = '\xA5';
  return bytes;
}

}  // namespace quendrix
