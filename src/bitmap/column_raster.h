#pragma once

// Rows to block: the column raster of a picture whose rows are uncompressed,
// built at memory speed. Gives the same bytes as ConvertPixelsPerBit
// (per_bit_raster.h, which also describes the column raster), by another road:
//
//   - what a colour index decides (white or not) is worked out once per
//     picture, into lookup tables, instead of testing colour entries per pixel;
//   - each row is packed into its band bytes, eight pixels to one byte at once
//     (vector instructions where the processor has them, raster_kernels.h);
//   - rows are taken in tiles of 128, in the order they lie in memory, and
//     each tile of packed rows is transposed into the band-major block, 16
//     bands at a time through a small staging area, so that the pixel data is
//     read in one forward sweep and each band's bytes are written in order;
//   - the tiles can be converted one by one as their rows arrive
//     (pixel_reader.h), while they are still in the cache.
//
// Every row is found through the entry's row layout (entry.rows).

#include <cstddef>
#include <cstdint>

#include "bitmap/raster_kernels.h"
#include "model/image_table.h"

namespace quendrix {

// The length of an entry's data block: height * ((width + 7) / 8).
size_t BlockSize(const ImageEntry& entry);

// Whether an entry's uncompressed rows lie where the conversion can read them:
// at least one row, each row long enough for its pixels, and every row within
// the entry's dataSize bytes of pixel data.
bool RowsFit(const ImageEntry& entry);

// The ways through the conversion. Every path gives the same bytes.
enum class RasterPath {
  kPortable,  // plain C++, on any processor
  kAvx2,      // x86-64 vector instructions (AVX2), chosen at run time
  kAvx512,    // x86-64 AVX-512 with byte permutes (VBMI), chosen at run time
};

// Whether this build and this processor can take `path`.
bool RasterPathAvailable(RasterPath path);

// The fastest path this processor can take.
RasterPath FastestRasterPath();

// Builds the data block of an entry whose rows are uncompressed and fit
// (RowsFit) from its pixel data, by `path`, which must be available. `block`
// has room for BlockSize(entry) bytes.
void ConvertPixels(const ImageEntry& entry, const uint8_t* pixels,
                   uint8_t* block, RasterPath path = FastestRasterPath());

// Builds the data block of an entry whose rows are uncompressed, one tile of
// rows at a time, in the order the tiles lie in the pixel data, so that the
// data can be converted while it arrives. The entry must fit (RowsFit);
// `block` has room for BlockSize(entry) bytes.
class ColumnRasterBuilder {
 public:
  ColumnRasterBuilder(const ImageEntry& entry, uint8_t* block,
                      RasterPath path = FastestRasterPath());

  struct Range {
    size_t begin;  // offsets into the pixel data
    size_t end;
  };

  // The number of tiles; none when the picture has no band.
  size_t Tiles() const { return tiles_; }
  // The bytes of pixel data tile n (counted in memory order) is read from.
  // The tiles follow one another without gaps, from the first stored row to
  // the end of the last (RowsEnd).
  Range TileRange(size_t n) const;
  // Converts tile n from `data`, which holds the pixel data from offset
  // `begin` on, up to the tile's end at least.
  void ConvertTile(size_t n, const uint8_t* data, size_t begin);

 private:
  size_t FirstRow(size_t n) const;

  const ImageEntry& entry_;
  uint8_t* block_;
  const raster::Kernels& kernels_;
  raster::ColourDecisions decisions_;
  raster::PackRow pack_ = nullptr;
  size_t height_;
  size_t width_;
  size_t bands_;
  size_t tiles_;
};

}  // namespace quendrix
