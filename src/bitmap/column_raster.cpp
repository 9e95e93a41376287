#include "bitmap/column_raster.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quendrix {
namespace {

using raster::ColourDecisions;
using raster::Kernels;
using raster::kStripBands;
using raster::kTileRows;

bool IsWhite(const std::array<uint8_t, 4>& color) {
  return color[0] == 255 && color[1] == 255 && color[2] == 255;
}

void Decide1(const ImageEntry& entry, ColourDecisions& decisions) {
  if (entry.color0Blue == 255) {  // stored bits kept
    decisions.keep = 0xFF;
    decisions.flip = 0x00;
  } else if (entry.color0Blue == 0) {  // stored bits inverted
    decisions.keep = 0xFF;
    decisions.flip = 0xFF;
  } else {
    // Each pixel by the white test of its own entry: a stored bit b gives
    // dark(b), which is a copy, an inversion or a constant of the stored bits.
    const bool dark0 = !IsWhite(entry.colorTable[0]);
    const bool dark1 = !IsWhite(entry.colorTable[1]);
    decisions.keep = dark0 != dark1 ? 0xFF : 0x00;
    decisions.flip = dark0 ? 0xFF : 0x00;
  }
  // The columns beyond the right edge are cleared.
  decisions.edge = raster::LastBandKeep(entry.width);
}

void Decide4(const ImageEntry& entry, ColourDecisions& decisions) {
  // Every nibble value indexes the table, even beyond the entries the file
  // holds (those are black).
  std::array<unsigned, 16> dark{};
  decisions.darkNibbleBits = 0;
  for (unsigned n = 0; n < 16; ++n) {
    dark[n] = IsWhite(entry.colorTable[n]) ? 0 : 1;
    decisions.darkNibble[n] = dark[n] ? 0xFF : 0x00;
    decisions.darkNibbleBits |= uint64_t{0x0001000100010001} * dark[n] << n;
  }
  for (unsigned j = 0; j < 4; ++j) {
    for (unsigned v = 0; v < 256; ++v) {
      decisions.nibbleBits[j][v] =
          static_cast<uint8_t>(dark[v >> 4] << (7 - 2 * j) | dark[v & 15] << (6 - 2 * j));
    }
  }
}

void Decide8(const ImageEntry& entry, ColourDecisions& decisions) {
  std::memset(decisions.darkByLow, 0, sizeof decisions.darkByLow);
  std::memset(decisions.darkByLow6, 0, sizeof decisions.darkByLow6);
  for (unsigned v = 0; v < 256; ++v) {
    const unsigned dark = IsWhite(entry.colorTable[v]) ? 0 : 1;
    for (unsigned j = 0; j < 8; ++j) {
      decisions.bandBit[j][v] = static_cast<uint8_t>(dark << (7 - j));
    }
    const unsigned high = v >> 4;
    decisions.darkByLow[high / 8][v & 15] |= static_cast<uint8_t>(dark << (high % 8));
    decisions.darkByLow6[v & 63] |= static_cast<uint8_t>(dark << (v >> 6));
  }
}

const Kernels kPortableKernels = {
    raster::PackRow4Portable,
    raster::PackRow8Portable,
    raster::TransposeRowsPortable,
};

const Kernels* KernelsOrNull(RasterPath path) {
  switch (path) {
    case RasterPath::kPortable:
      return &kPortableKernels;
    case RasterPath::kAvx2:
      return raster::Avx2Kernels();
    case RasterPath::kAvx512:
      return raster::Avx512Kernels();
  }
  return nullptr;
}

const Kernels& KernelsFor(RasterPath path) {
  const Kernels* kernels = KernelsOrNull(path);
  return kernels ? *kernels : kPortableKernels;
}

}  // namespace

size_t BlockSize(const ImageEntry& entry) {
  return size_t{entry.height} * ((size_t{entry.width} + 7) / 8);
}

bool RowsFit(const ImageEntry& entry) {
  if (entry.height == 0 || entry.dataSize <= 0) return false;
  const uint64_t rowBytes = (uint64_t{entry.width} * entry.bitCount + 7) / 8;
  const uint64_t end = uint64_t{entry.rows.first} + uint64_t{entry.height} * entry.rows.stride;
  return entry.rows.stride >= rowBytes && end <= static_cast<uint64_t>(entry.dataSize);
}

bool RasterPathAvailable(RasterPath path) { return KernelsOrNull(path) != nullptr; }

RasterPath FastestRasterPath() {
  static const RasterPath fastest = [] {
    for (RasterPath path : {RasterPath::kAvx512, RasterPath::kAvx2}) {
      if (RasterPathAvailable(path)) return path;
    }
    return RasterPath::kPortable;
  }();
  return fastest;
}

ColumnRasterBuilder::ColumnRasterBuilder(const ImageEntry& entry, uint8_t* block,
                                         RasterPath path)
    : entry_(entry),
      block_(block),
      kernels_(KernelsFor(path)),
      height_(entry.height),
      width_(entry.width),
      bands_((width_ + 7) / 8),
      tiles_(bands_ > 0 ? (height_ + kTileRows - 1) / kTileRows : 0) {
  switch (entry.bitCount) {
    case 1:
      Decide1(entry, decisions_);
      break;
    case 4:
      Decide4(entry, decisions_);
      pack_ = kernels_.packRow4;
      break;
    case 8:
      Decide8(entry, decisions_);
      pack_ = kernels_.packRow8;
      break;
    default:
      tiles_ = 0;  // no depth the conversion knows: nothing to convert
      break;
  }
}

size_t ColumnRasterBuilder::FirstRow(size_t n) const {
  // A bottom-up picture stores its bottom row first: its first tile in
  // memory is its last one.
  return (entry_.rows.topDown ? n : tiles_ - 1 - n) * kTileRows;
}

ColumnRasterBuilder::Range ColumnRasterBuilder::TileRange(size_t n) const {
  const size_t first = FirstRow(n);
  const size_t rows = std::min(kTileRows, height_ - first);
  // The tile's first and last picture rows; one of them is stored first.
  const size_t a = RowOffset(entry_, first);
  const size_t b = RowOffset(entry_, first + rows - 1);
  return {std::min(a, b), std::max(a, b) + entry_.rows.stride};
}

void ColumnRasterBuilder::ConvertTile(size_t n, const uint8_t* data, size_t begin) {
  const size_t first = FirstRow(n);
  const size_t rows = std::min(kTileRows, height_ - first);
  // Where each row of the tile starts in `data`: one stride further on for
  // each row down in a top-down picture, one stride back in a bottom-up one.
  const uint8_t* source[kTileRows];
  const auto at = static_cast<ptrdiff_t>(RowOffset(entry_, first) - begin);
  const ptrdiff_t step = entry_.rows.topDown ? ptrdiff_t{entry_.rows.stride}
                                             : -ptrdiff_t{entry_.rows.stride};
  for (size_t k = 0; k < rows; ++k) source[k] = data + (at + static_cast<ptrdiff_t>(k) * step);
  // The band bytes of one strip of the tile's rows (32 KiB): small enough
  // for the stack, and so the same memory for every tile.
  alignas(64) uint8_t tile[kTileRows * kStripBands];
  const uint8_t* packed[kTileRows];
  for (size_t b0 = 0; b0 < bands_; b0 += kStripBands) {
    const size_t stripBands = std::min(kStripBands, bands_ - b0);
    uint8_t* out = block_ + b0 * height_ + first;
    // b0 bands are b0 * 8 pixels, b0 * bitCount bytes into a row.
    const size_t offset = b0 * entry_.bitCount;
    if (pack_ == nullptr) {
      // 1 bit per pixel: the stored bytes are the band bytes already.
      for (size_t k = 0; k < rows; ++k) packed[k] = source[k] + offset;
      kernels_.transposeRows(packed, rows, stripBands, decisions_.keep, decisions_.flip, out,
                             height_);
      if (b0 + stripBands == bands_ && decisions_.edge != 0xFF) {
        uint8_t* last = out + (stripBands - 1) * height_;
        for (size_t k = 0; k < rows; ++k) last[k] = static_cast<uint8_t>(last[k] & decisions_.edge);
      }
      continue;
    }
    const size_t stripPixels = std::min(stripBands * 8, width_ - b0 * 8);
    // The tile's row pitch: the strip's bands, rounded up to whole vectors.
    const size_t pitch = (stripBands + 31) / 32 * 32;
    // Packed in the order the rows lie in memory.
    for (size_t m = 0; m < rows; ++m) {
      const size_t k = entry_.rows.topDown ? m : rows - 1 - m;
      pack_(source[k] + offset, stripPixels, decisions_, tile + k * pitch);
      packed[k] = tile + k * pitch;
    }
    kernels_.transposeRows(packed, rows, stripBands, 0xFF, 0x00, out, height_);
  }
}

void ConvertPixels(const ImageEntry& entry, const uint8_t* pixels,
                   uint8_t* block, RasterPath path) {
  ColumnRasterBuilder builder(entry, block, path);
  for (size_t n = 0; n < builder.Tiles(); ++n) builder.ConvertTile(n, pixels, 0);
}

}  // namespace quendrix
