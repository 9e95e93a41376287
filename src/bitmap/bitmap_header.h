#pragma once

// Deciding whether a file can be converted, and recording in its table slot
// what the conversion needs: sizes, depth, where the rows lie, the colours.
//
// A Windows bitmap file begins (all fields little-endian) with a file header
// of 14 bytes and an info header whose first field is its own size:
//
//   offset  size  field
//   0       2     "BM"
//   2       4     file size (Windows ignores it; read only for encoded data
//                 and for files that do not hold all their rows)
//   10      4     offset of the pixel data
//   14      4     info header size
//
// The info header comes in two forms. The 12-byte form of OS/2 1.x:
//
//   18      2     width (unsigned)
//   20      2     height (unsigned; rows always stored bottom row first)
//   24      2     bits per pixel
//   26            colour table, 3 bytes an entry: blue, green, red
//
// and the form of 40 bytes that Windows 3 wrote, with its later extensions
// (up to 124 bytes) and its shorter OS/2 2.x forms (16 to 39 bytes, whose
// missing fields count as 0):
//
//   18      4     width
//   22      4     height (negative: rows stored top row first)
//   28      2     bits per pixel
//   30      4     compression (1: 8-bit run-length codes, 2: 4-bit ones)
//   14+size       colour table, 4 bytes an entry: blue, green, red, reserved
//
// The rows of an uncompressed bitmap are (width * bits + 31) / 32 * 4 bytes
// long, padded to whole 4-byte words, and follow one another from the data
// offset on; a file may hold more bytes after them, which are not read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/image_table.h"
#include "platform/platform.h"

namespace quendrix {

enum class HeaderVerdict {
  kAccepted,
  kNotABitmap,     // no "BM", headers cut short, or an unknown header size
  kBadColorDepth,  // not 1, 4 or 8 bits per pixel
  kBadSize,        // the pixel data cannot hold the picture or lies outside
};

inline constexpr size_t kFileHeaderSize = 14;
inline constexpr size_t kCoreHeaderSize = 12;  // the OS/2 1.x form
inline constexpr size_t kMinInfoHeaderSize = 16;
inline constexpr size_t kWindowsInfoHeaderSize = 40;
inline constexpr size_t kMaxInfoHeaderSize = 124;
// The most of a file the header reader ever looks at.
inline constexpr size_t kMaxHeaderBytes = kFileHeaderSize + kMaxInfoHeaderSize + 256 * 4;

// Judges a bitmap from its first bytes (up to kMaxHeaderBytes of them) and the
// length of the whole file, and fills `entry` when it is accepted, its row
// layout included. Does not touch `entry.path` or `entry.lod2`.
//
// Uncompressed rows are read as Windows reads them when the file holds all
// of them: `height` rows of the padded length from the data offset on,
// whatever the file-size field says. A file that does not hold them all is
// judged by its file-size field: the pixel data, file size minus data offset,
// must lie within the file, be a multiple of 4 bytes (4 and 8 bits), and hold
// `height` rows of (data size / height) bytes, each long enough for its
// pixels, counted from the start of the data (so files written without row
// padding still convert).
HeaderVerdict ParseBitmapHeader(std::span<const uint8_t> head, int64_t fileSize,
                                ImageEntry& entry);

// The message shown for a verdict other than kAccepted.
std::string_view VerdictMessage(HeaderVerdict verdict);

// Opens the bitmap `name`, judges it and fills `entry`. Returns 1 when it is
// accepted; otherwise shows why, leaves the slot empty and returns 0.
int ReadBitmapHeader(Platform& platform, std::string_view name,
                     ImageEntry& entry);

}  // namespace quendrix
