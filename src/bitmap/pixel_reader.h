#pragma once

// Reading the pixels of an accepted bitmap and building its data block: the
// one part of the conversion that talks to the platform. It opens the bitmap a
// second time, reads its rows in pieces through a small window and hands them
// to the column raster (column_raster.h) as they arrive; an encoded picture is
// read whole and decoded first (rle_decoder.h).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/image_table.h"
#include "platform/platform.h"

namespace quendrix {

// The memory one conversion works in, kept from picture to picture so that a
// job does not pay for fresh pages each time.
class ConversionBuffers {
 public:
  // A buffer of at least `size` bytes, or null when it cannot be had.
  uint8_t* Source(Platform& platform, size_t size);
  uint8_t* Result(Platform& platform, size_t size);

 private:
  static uint8_t* Grow(Platform& platform, std::unique_ptr<uint8_t[]>& buffer,
                       size_t& capacity, size_t size);
  std::unique_ptr<uint8_t[]> source_;
  size_t sourceCapacity_ = 0;
  std::unique_ptr<uint8_t[]> result_;
  size_t resultCapacity_ = 0;
};

enum class ConvertResult {
  kConverted,
  kCannotRead,  // the file cannot be opened again, or holds too few bytes
  kNoMemory,    // a buffer cannot be obtained
};

// Reads the pixel data of an accepted bitmap and builds its data block, which
// is then found at `*block`, BlockSize(entry) bytes long. Only the rows are
// read (RowsEnd(entry) bytes from entry.dataOffset on), or for an encoded
// picture its dataSize bytes of codes; bytes after them are never read.
ConvertResult ConvertEntry(Platform& platform, const ImageEntry& entry,
                           ConversionBuffers& buffers, const uint8_t** block);

// Reads `size` bytes of a bitmap from `offset` on into `destination` in
// pieces of at most 32767 bytes, each after a seek to its own offset
// (InputFile::ReadPieces). False when the file ends early or a seek or read
// fails.
bool ReadPixelPieces(InputFile& file, int64_t offset, uint8_t* destination,
                     size_t size);

// The size of the window ReadAndConvert needs for an entry: room for a tile
// of rows at least, never more than the rows take.
size_t ConversionWindowSize(const ImageEntry& entry);

// Reads the rows of an entry whose rows are uncompressed and fit (RowsFit)
// from `file` through `window` (ConversionWindowSize(entry) bytes), converting
// each piece as soon as it has arrived, while it is still in the processor's
// cache. Returns false when the file ends early or a read fails.
bool ReadAndConvert(InputFile& file, const ImageEntry& entry, uint8_t* window,
                    uint8_t* block);

}  // namespace quendrix
