#pragma once

// The table of pictures to convert. The definition file reader fills it, one
// accepted bitmap per slot from the first slot on; the image file writer reads
// it back in slot order once the whole definition file has been read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quendrix {

// Compression values of a bitmap's info header that the converter reads.
inline constexpr uint32_t kCompressionNone = 0;
inline constexpr uint32_t kCompressionRle8 = 1;
inline constexpr uint32_t kCompressionRle4 = 2;

// Where the rows of a picture lie in its pixel data (for an encoded picture:
// in its decoded rows). The first stored row begins `first` bytes in, and each
// stored row `stride` bytes after the one before. A bottom-up bitmap stores its
// bottom row first, a top-down one its top row. The header reader decides it;
// everything that reads rows takes them from here.
struct RowLayout {
  uint32_t first = 0;
  uint32_t stride = 0;
  bool topDown = false;
};

// One bitmap to convert.
struct ImageEntry {
  // Bytes of pixel data from dataOffset on that the conversion may read: the
  // rows (uncompressed) or the encoded stream. 0 marks an empty slot.
  int32_t dataSize = 0;
  uint16_t height = 0;      // low 16 bits of the height's magnitude
  uint16_t width = 0;       // low 16 bits of the width field
  uint16_t bitCount = 0;    // 1, 4 or 8
  int32_t dataOffset = 0;   // file offset of the first byte of pixel data
  uint8_t color0Blue = 0;   // 1-bit bitmaps: blue byte of colour entry 0
  // The bitmap's colour table, each entry blue, green, red, reserved; a
  // 1-bit bitmap fills entries 0 and 1, a 4-bit one 0 to 15, an 8-bit one all.
  std::array<std::array<uint8_t, 4>, 256> colorTable{};
  std::string path;         // the name as the definition file gives it
  uint8_t lod2 = 0;         // 1 for a LOD2 line, 0 for a LOAD line
  uint32_t compression = kCompressionNone;  // the info header's field
  RowLayout rows;
};

// The offset in the pixel data of picture row i, row 0 the top row.
inline size_t RowOffset(const ImageEntry& entry, size_t i) {
  const size_t stored = entry.rows.topDown ? i : size_t{entry.height} - 1 - i;
  return entry.rows.first + stored * entry.rows.stride;
}

// The end of the last stored row: the pixel data the rows take.
inline size_t RowsEnd(const ImageEntry& entry) {
  return entry.rows.first + size_t{entry.height} * entry.rows.stride;
}

// The longest bitmap name the table takes, in bytes.
inline constexpr size_t kMaxPathLength = 149;

// At most this many bitmaps are read; the last slot always stays empty.
inline constexpr int kMaxImages = 99;

struct ImageTable {
  std::array<ImageEntry, kMaxImages + 1> slots{};
};

}  // namespace quendrix
