#include "bitmap/bitmap_header.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "bitmap/column_raster.h"
#include "bitmap/rle_decoder.h"
#include "model/messages.h"

namespace quendrix {
namespace {

uint32_t Le32(const uint8_t* bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) |
         static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 |
         static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t Le16(const uint8_t* bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The fields of either form of info header that the converter reads.
struct InfoFields {
  uint32_t width = 0;
  int64_t height = 0;  // negative: rows stored top row first
  uint16_t bitCount = 0;
  uint32_t compression = kCompressionNone;
  size_t colorEntrySize = 4;
};

InfoFields ReadInfoFields(std::span<const uint8_t> head, uint32_t infoSize) {
  InfoFields fields;
  if (infoSize == kCoreHeaderSize) {
    fields.width = Le16(head.data(), 18);
    fields.height = Le16(head.data(), 20);
    fields.bitCount = Le16(head.data(), 24);
    fields.colorEntrySize = 3;
    return fields;
  }
  // A short form is read as the 40-byte one whose missing bytes are 0.
  uint8_t info[kWindowsInfoHeaderSize] = {};
  std::copy_n(head.begin() + kFileHeaderSize, std::min<size_t>(infoSize, sizeof info), info);
  fields.width = Le32(info, 4);
  fields.height = static_cast<int32_t>(Le32(info, 8));
  fields.bitCount = Le16(info, 14);
  fields.compression = Le32(info, 16);
  return fields;
}

// The pixel data as the file-size field gives it, for a file that does not
// hold every padded row: it must lie within the file and hold `height` rows,
// counted from its start, each long enough for its pixels.
bool LayOutClaimedRows(uint32_t fileSizeField, uint32_t dataOffsetField, int64_t fileSize,
                       ImageEntry& entry) {
  // File size minus data offset, wrapping as 32-bit arithmetic does.
  const auto dataSize = static_cast<int32_t>(fileSizeField - dataOffsetField);
  // Rows of 4 and 8 bits fill whole 4-byte words.
  if (entry.bitCount != 1 && dataSize % 4 != 0) return false;
  if (entry.dataOffset < 0 || dataSize <= 0 || entry.height == 0 ||
      int64_t{entry.dataOffset} + dataSize > fileSize) {
    return false;
  }
  entry.dataSize = dataSize;
  entry.rows.first = 0;
  entry.rows.stride = static_cast<uint32_t>(dataSize) / entry.height;
  return RowsFit(entry);
}

}  // namespace

HeaderVerdict ParseBitmapHeader(std::span<const uint8_t> head, int64_t fileSize,
                                ImageEntry& entry) {
  if (head.size() < 2 || head[0] != 'B' || head[1] != 'M') {
    return HeaderVerdict::kNotABitmap;
  }
  if (head.size() < kFileHeaderSize + 4) return HeaderVerdict::kNotABitmap;
  const uint32_t infoSize = Le32(head.data(), 14);
  if ((infoSize != kCoreHeaderSize && infoSize < kMinInfoHeaderSize) ||
      infoSize > kMaxInfoHeaderSize || head.size() < kFileHeaderSize + infoSize) {
    return HeaderVerdict::kNotABitmap;
  }
  const InfoFields info = ReadInfoFields(head, infoSize);
  if (info.bitCount != 1 && info.bitCount != 4 && info.bitCount != 8) {
    return HeaderVerdict::kBadColorDepth;
  }

  ImageEntry parsed;
  parsed.bitCount = info.bitCount;
  parsed.compression = info.compression;
  parsed.width = static_cast<uint16_t>(info.width);
  parsed.rows.topDown = info.height < 0;
  parsed.height = static_cast<uint16_t>(info.height < 0 ? -info.height : info.height);
  const uint32_t dataOffsetField = Le32(head.data(), 10);
  const uint32_t fileSizeField = Le32(head.data(), 2);
  parsed.dataOffset = static_cast<int32_t>(dataOffsetField);

  if (IsRunLengthEncoded(parsed)) {
    // Codes up to the end the file-size field gives, decoded into rows of
    // their own.
    parsed.dataSize = static_cast<int32_t>(fileSizeField - dataOffsetField);
    const bool topDown = parsed.rows.topDown;
    parsed.rows = DecodedRowLayout(parsed.width, parsed.bitCount);
    parsed.rows.topDown = topDown;  // which the format does not have
    if (parsed.dataOffset < 0 || int64_t{parsed.dataOffset} + parsed.dataSize > fileSize ||
        !RunLengthFits(parsed)) {
      return HeaderVerdict::kBadSize;
    }
  } else {
    // Every row padded to whole 4-byte words, as Windows reads them.
    const uint64_t stride = (uint64_t{parsed.width} * parsed.bitCount + 31) / 32 * 4;
    const uint64_t rowBytes = stride * parsed.height;
    // (At most 65535 rows of 65536 bytes: the sum cannot overflow.)
    const bool holdsEveryRow =
        parsed.width > 0 && parsed.height > 0 && parsed.dataOffset >= 0 &&
        int64_t{parsed.dataOffset} + static_cast<int64_t>(rowBytes) <= fileSize;
    if (holdsEveryRow) {
      if (rowBytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return HeaderVerdict::kBadSize;
      }
      parsed.dataSize = static_cast<int32_t>(rowBytes);
      parsed.rows.first = 0;
      parsed.rows.stride = static_cast<uint32_t>(stride);
    } else if (!LayOutClaimedRows(fileSizeField, dataOffsetField, fileSize, parsed)) {
      return HeaderVerdict::kBadSize;
    }
  }

  // The colour table follows the info header; entries cut off by the end of
  // the file stay (0, 0, 0, 0), and the 3-byte entries of the 12-byte form
  // keep a reserved byte of 0.
  const size_t tableStart = kFileHeaderSize + infoSize;
  const size_t tableBytes = (size_t{1} << parsed.bitCount) * info.colorEntrySize;
  const size_t available = head.size() > tableStart ? head.size() - tableStart : 0;
  for (size_t i = 0; i < std::min(tableBytes, available); ++i) {
    parsed.colorTable[i / info.colorEntrySize][i % info.colorEntrySize] = head[tableStart + i];
  }
  parsed.color0Blue = parsed.colorTable[0][0];

  parsed.path = std::move(entry.path);
  parsed.lod2 = entry.lod2;
  entry = std::move(parsed);
  return HeaderVerdict::kAccepted;
}

std::string_view VerdictMessage(HeaderVerdict verdict) {
  switch (verdict) {
    case HeaderVerdict::kNotABitmap:
      return kNotABitmap;
    case HeaderVerdict::kBadColorDepth:
      return kBadColorDepth;
    case HeaderVerdict::kBadSize:
      return kBadSize;
    case HeaderVerdict::kAccepted:
      break;
  }
  return {};
}

int ReadBitmapHeader(Platform& platform, std::string_view name,
                     ImageEntry& entry) {
  uint8_t lod2 = entry.lod2;
  auto reject = [&](std::string_view message) {
    platform.ShowMessage(MessageIcon::kQuestion, message, name);
    entry = ImageEntry{};
    entry.lod2 = lod2;
    return 0;
  };

  if (name.size() > kMaxPathLength) return reject(kBitmapOpen);
  entry.path.assign(name);
  std::unique_ptr<InputFile> file = platform.OpenForReading(entry.path);
  if (!file) return reject(kBitmapOpen);

  uint8_t head[kMaxHeaderBytes];
  size_t got = 0;
  while (got < sizeof head) {
    int64_t read = file->Read(head + got, sizeof head - got);
    if (read <= 0) break;
    got += static_cast<size_t>(read);
  }
  HeaderVerdict verdict =
      ParseBitmapHeader(std::span<const uint8_t>(head, got), file->Size(), entry);
  if (verdict != HeaderVerdict::kAccepted) return reject(VerdictMessage(verdict));
  return 1;
}

}  // namespace quendrix
