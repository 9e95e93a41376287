#include "bitmap/pixel_reader.h"

#include <algorithm>

#include "bitmap/column_raster.h"
#include "bitmap/rle_decoder.h"

namespace quendrix {
namespace {

// The rows are read through a window of about this many bytes: large enough
// that the calls into the system cost next to nothing beside the copying,
// small enough to stay in the processor's cache until converted.
constexpr size_t kWindowBytes = size_t{256} << 10;

}  // namespace

uint8_t* ConversionBuffers::Grow(Platform& platform,
                                 std::unique_ptr<uint8_t[]>& buffer,
                                 size_t& capacity, size_t size) {
  if (size <= capacity && buffer) return buffer.get();
  buffer.reset();  // give the old block back before asking for a larger one
  capacity = 0;
  buffer = platform.Allocate(std::max<size_t>(size, 1));
  if (buffer) capacity = size;
  return buffer.get();
}

uint8_t* ConversionBuffers::Source(Platform& platform, size_t size) {
  return Grow(platform, source_, sourceCapacity_, size);
}

uint8_t* ConversionBuffers::Result(Platform& platform, size_t size) {
  return Grow(platform, result_, resultCapacity_, size);
}

bool ReadPixelPieces(InputFile& file, int64_t offset, uint8_t* destination,
                     size_t size) {
  constexpr size_t kPiece = 32767;
  for (size_t done = 0; done < size;) {
    const int64_t got =
        file.ReadPieces(offset + static_cast<int64_t>(done), destination + done, size - done, kPiece);
    if (got <= 0) return false;  // the file ended early, or a read failed
    done += static_cast<size_t>(got);
  }
  return true;
}

size_t ConversionWindowSize(const ImageEntry& entry) {
  const size_t rows = RowsEnd(entry) - entry.rows.first;
  const size_t tile = std::min<size_t>(entry.height, raster::kTileRows) * entry.rows.stride;
  return std::max(tile, std::min(rows, kWindowBytes));
}

bool ReadAndConvert(InputFile& file, const ImageEntry& entry, uint8_t* window,
                    uint8_t* block) {
  const size_t windowSize = ConversionWindowSize(entry);
  ColumnRasterBuilder builder(entry, block);
  const size_t tiles = builder.Tiles();
  // The rows are read a window at a time; each window begins and ends where
  // a tile does, and holds as many whole tiles as it takes.
  for (size_t n = 0; n < tiles;) {
    const size_t begin = builder.TileRange(n).begin;
    size_t end = builder.TileRange(n).end;
    size_t last = n + 1;
    while (last < tiles && builder.TileRange(last).end - begin <= windowSize) {
      end = builder.TileRange(last++).end;
    }
    if (!ReadPixelPieces(file, int64_t{entry.dataOffset} + static_cast<int64_t>(begin),
                         window, end - begin)) {
      return false;  // the file ended early, or a read failed
    }
    for (; n < last; ++n) builder.ConvertTile(n, window, begin);
  }
  return true;
}

ConvertResult ConvertEntry(Platform& platform, const ImageEntry& entry,
                           ConversionBuffers& buffers, const uint8_t** block) {
  *block = nullptr;
  const bool encoded = IsRunLengthEncoded(entry);
  if (!(encoded ? RunLengthFits(entry) : RowsFit(entry))) return ConvertResult::kCannotRead;
  // Uncompressed rows are read through a window of a few tiles of rows, each
  // piece converted as soon as it has arrived. An encoded picture is read
  // whole, then decoded into uncompressed rows of its own.
  const auto dataSize = static_cast<size_t>(entry.dataSize);
  uint8_t* source =
      buffers.Source(platform, encoded ? dataSize : ConversionWindowSize(entry));
  if (!source) return ConvertResult::kNoMemory;
  uint8_t* result = buffers.Result(platform, BlockSize(entry));
  if (!result) return ConvertResult::kNoMemory;
  std::unique_ptr<uint8_t[]> decoded;
  if (encoded) {
    decoded = platform.Allocate(RowsEnd(entry));
    if (!decoded) return ConvertResult::kNoMemory;
  }

  std::unique_ptr<InputFile> file = platform.OpenForReading(entry.path);
  if (!file) return ConvertResult::kCannotRead;
  if (!encoded) {
    if (!ReadAndConvert(*file, entry, source, result)) {
      return ConvertResult::kCannotRead;  // the file shrank, or a read failed
    }
    *block = result;
    return ConvertResult::kConverted;
  }
  if (!ReadPixelPieces(*file, entry.dataOffset, source, dataSize)) {
    return ConvertResult::kCannotRead;  // the file shrank, or a read failed
  }
  file.reset();

  DecodeRunLength({source, dataSize}, entry, decoded.get());
  ConvertPixels(DecodedEntry(entry), decoded.get(), result);
  *block = result;
  return ConvertResult::kConverted;
}

}  // namespace quendrix
