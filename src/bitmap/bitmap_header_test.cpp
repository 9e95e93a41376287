/*
 * Checks how bitmap headers are judged and how their rows are laid out. Most tests build a file
 * with BmpBuilder, sometimes overwrite one field at its offset, and pass the bytes to
 * ParseBitmapHeader with the string's own length as the file size. Others place files in a
 * FakePlatform and go through ReadBitmapHeader, which shows one message for each refusal. The last
 * tests convert whole pictures with ConvertEntry and compare blocks, so each variant of a file
 * must yield the same block as its plain form.
 */
#include "bitmap/bitmap_header.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "bitmap/column_raster.h"
#include "bitmap/pixel_reader.h"
#include "model/messages.h"
#include "testing/bmp_builder.h"
#include "testing/fake_platform.h"

namespace quendrix {
namespace {

// A view of the string's bytes with no copy. The string must outlive each use of the span, and
// every caller uses it for a single call.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// An 8-bit bitmap of 4 x 2 pixels: rows of 4 bytes, 8 bytes of pixel data.
BmpBuilder Sound8Bit() {
  BmpBuilder b;
  b.width = 4;
  b.height = 2;
  b.bitCount = 8;
  b.colors.assign(256, kBlack);
  b.colors[0] = kWhite;
  b.pixels.assign(8, 0);
  return b;
}

struct HeaderCase {
  const char* why;
  std::function<std::string()> file;
  HeaderVerdict verdict;
};

// Rebuilds the file and overwrites one little-endian 32-bit field. Offset 14 is the info header
// size and offset 22 the height.
std::string Patched(BmpBuilder builder, size_t at, uint32_t value) {
  std::string bytes = builder.Build();
  PutLe32(bytes, at, value);
  return bytes;
}

TEST(BitmapHeaderTest, EachBrokenFieldGivesItsMessage) {
  // Traces for cases without their own line. Height 3 with 10 data bytes fails because 10 % 4 is
  // 2. Twelve bytes for 2 rows give a stride of 6, at least the 4 each row needs. Heights 65536
  // and 0x80000000 both keep 0 in their low 16 bits and so count as height 0. Width 5 needs 8-byte
  // rows, 16 bytes in all, and the 8 bytes present give a stride of 4, short of the 5 a row needs.
  const HeaderCase cases[] = {
      {"a sound 8-bit bitmap", [] { return Sound8Bit().Build(); }, HeaderVerdict::kAccepted},
      {"no BM", [] { std::string s = Sound8Bit().Build(); s[0] = 'X'; return s; },
       HeaderVerdict::kNotABitmap},
      {"BA is not BM", [] { std::string s = Sound8Bit().Build(); s[1] = 'A'; return s; },
       HeaderVerdict::kNotABitmap},
      {"empty file", [] { return std::string(); }, HeaderVerdict::kNotABitmap},
      {"shorter than both headers", [] { return Sound8Bit().Build().substr(0, 53); },
       HeaderVerdict::kNotABitmap},
      {"info header of 11 bytes", [] { return Patched(Sound8Bit(), 14, 11); },
       HeaderVerdict::kNotABitmap},
      {"info header of 13 bytes", [] { return Patched(Sound8Bit(), 14, 13); },
       HeaderVerdict::kNotABitmap},
      {"info header of 15 bytes", [] { return Patched(Sound8Bit(), 14, 15); },
       HeaderVerdict::kNotABitmap},
      {"info header of 39 bytes", [] { return Patched(Sound8Bit(), 14, 39); },
       HeaderVerdict::kAccepted},
      {"a 12-byte info header cut short",
       [] { BmpBuilder b = Sound8Bit(); b.infoSize = 12; return b.Build().substr(0, 25); },
       HeaderVerdict::kNotABitmap},
      {"a 124-byte info header cut short",
       [] { BmpBuilder b = Sound8Bit(); b.infoSize = 124; return b.Build().substr(0, 137); },
       HeaderVerdict::kNotABitmap},
      {"24 bits in the 12-byte form",
       [] { BmpBuilder b = Sound8Bit(); b.infoSize = 12; b.bitCount = 24; return b.Build(); },
       HeaderVerdict::kBadColorDepth},
      {"info header of 125 bytes", [] { return Patched(Sound8Bit(), 14, 125); },
       HeaderVerdict::kNotABitmap},
      {"24 bits", [] { std::string s = Sound8Bit().Build(); PutLe16(s, 28, 24); return s; },
       HeaderVerdict::kBadColorDepth},
      {"16 bits", [] { std::string s = Sound8Bit().Build(); PutLe16(s, 28, 16); return s; },
       HeaderVerdict::kBadColorDepth},
      {"32 bits", [] { std::string s = Sound8Bit().Build(); PutLe16(s, 28, 32); return s; },
       HeaderVerdict::kBadColorDepth},
      {"0 bits", [] { std::string s = Sound8Bit().Build(); PutLe16(s, 28, 0); return s; },
       HeaderVerdict::kBadColorDepth},
      {"depth is judged before size",
       [] { BmpBuilder b = Sound8Bit(); b.bitCount = 24; b.pixels.resize(10); return b.Build(); },
       HeaderVerdict::kBadColorDepth},
      {"8-bit rows and 2 bytes after them: the size is not put to the test",
       [] { BmpBuilder b = Sound8Bit(); b.pixels.resize(10); return b.Build(); },
       HeaderVerdict::kAccepted},
      {"8-bit data size 10, short of 3 rows, is not a multiple of 4",
       [] { BmpBuilder b = Sound8Bit(); b.height = 3; b.pixels.resize(10); return b.Build(); },
       HeaderVerdict::kBadSize},
      {"8-bit data size 12 (stride 6) is accepted",
       [] { BmpBuilder b = Sound8Bit(); b.pixels.resize(12); return b.Build(); },
       HeaderVerdict::kAccepted},
      {"1-bit data is not put to the multiple-of-4 test",
       [] { BmpBuilder b; b.height = 3; b.pixels.assign(3, 0); return b.Build(); },
       HeaderVerdict::kAccepted},
      {"file size equal to the data offset",
       [] { BmpBuilder b = Sound8Bit(); b.pixels.clear(); return b.Build(); },
       HeaderVerdict::kBadSize},
      {"file size below the data offset, every row in the file",
       [] { BmpBuilder b = Sound8Bit(); b.fileSizeField = 4; return b.Build(); },
       HeaderVerdict::kAccepted},
      {"file size 0, every row in the file",
       [] { BmpBuilder b = Sound8Bit(); b.fileSizeField = 0; return b.Build(); },
       HeaderVerdict::kAccepted},
      {"file size below the data offset, a row missing",
       [] { BmpBuilder b = Sound8Bit(); b.pixels.resize(4); b.fileSizeField = 4;
            // Field 4 minus offset 1078 wraps to -1074, which is not a multiple of 4, and only one
            // of the two rows is in the file.
            return b.Build(); },
       HeaderVerdict::kBadSize},
      {"height 0",
       [] { BmpBuilder b = Sound8Bit(); b.height = 0; return b.Build(); },
       HeaderVerdict::kBadSize},
      {"height 65536 keeps low bits 0",
       [] { BmpBuilder b = Sound8Bit(); b.height = 65536; return b.Build(); },
       HeaderVerdict::kBadSize},
      {"most negative height",
       [] { return Patched(Sound8Bit(), 22, 0x80000000u); },
       HeaderVerdict::kBadSize},
      {"rows shorter than the width needs",
       [] { BmpBuilder b = Sound8Bit(); b.width = 5; return b.Build(); },
       HeaderVerdict::kBadSize},
      {"1-bit rows shorter than the width needs",
       [] { BmpBuilder b; b.width = 9; b.height = 2; b.pixels.assign(2, 0); return b.Build(); },
       HeaderVerdict::kBadSize},
      {"file size beyond the end of the file, every row in the file",
       [] { BmpBuilder b = Sound8Bit(); b.fileSizeField = 14 + 40 + 1024 + 8 + 4; return b.Build(); },
       HeaderVerdict::kAccepted},
      {"pixel data beyond the end of the file, a row missing",
       [] { BmpBuilder b = Sound8Bit(); b.pixels.resize(4); b.fileSizeField = 14 + 40 + 1024 + 8;
            // The field claims 1078 + 8 bytes, but the file ends at 1082, so the claimed data lies
            // outside it.
            return b.Build(); },
       HeaderVerdict::kBadSize},
      {"the last row one byte short",
       [] { BmpBuilder b = Sound8Bit(); b.pixels.resize(7); b.fileSizeField = 14 + 40 + 1024 + 8;
            // Seven pixel bytes: the file ends at 1085, one byte short of the 1086 the field
            // claims.
            return b.Build(); },
       HeaderVerdict::kBadSize},
      {"a 2 GB picture claimed by a small file",
       [] { BmpBuilder b = Sound8Bit(); b.width = 46341; b.height = 46341;
            // 46341 fits in 16 bits, so no size is cut. The file lacks the padded rows, and the
            // claimed data, 0x7FFFFFF0 - 1078 bytes, is 2 past a multiple of 4 and runs far beyond
            // the end of the file.
            b.fileSizeField = 0x7FFFFFF0u; return b.Build(); },
       HeaderVerdict::kBadSize},
      {"negative data offset",
       [] { BmpBuilder b = Sound8Bit(); b.dataOffsetField = 0xFFFFFFF8u;
            // The offset reads as -8, which fails the padded-row path. Field 0 minus the offset
            // wraps to a data size of 8, but the claimed-row path refuses a negative offset too.
            b.fileSizeField = 0; return b.Build(); },
       HeaderVerdict::kBadSize},
      {"width 0 needs no pixel bytes",
       [] { BmpBuilder b = Sound8Bit(); b.width = 0; b.pixels.assign(4, 0); b.height = 1;
            // Width 0 skips the padded-row path, which needs a width above 0, so the single row is
            // judged by the file-size field instead.
            return b.Build(); },
       HeaderVerdict::kAccepted},
  };
  // Where the file holds every padded row, the file-size field is never read. That is why fields
  // of 0, of 4 and past the end are all accepted above.
  for (const HeaderCase& c : cases) {
    std::string file = c.file();
    ImageEntry entry;
    EXPECT_EQ(ParseBitmapHeader(Bytes(file), static_cast<int64_t>(file.size()), entry), c.verdict)
        << c.why;
  }
}

// Height -2 marks rows stored top row first. The entry then records offset 1078, 8 bytes of data
// in rows of 4, and the whole table.
TEST(BitmapHeaderTest, RecordsWhatTheConversionNeeds) {
  BmpBuilder b = Sound8Bit();
  b.height = -2;  // stored top row first
  b.colors[7] = {1, 2, 3, 4};
  std::string file = b.Build();
  ImageEntry entry;
  // Path and lod2 are set before parsing to show that they carry over into the new entry, while
  // every other field is replaced.
  entry.path = "kept.bmp";
  entry.lod2 = 1;
  ASSERT_EQ(ParseBitmapHeader(Bytes(file), static_cast<int64_t>(file.size()), entry),
            HeaderVerdict::kAccepted);
  EXPECT_EQ(entry.dataSize, 8);
  EXPECT_EQ(entry.dataOffset, 14 + 40 + 1024);
  EXPECT_EQ(entry.width, 4);
  EXPECT_EQ(entry.height, 2);
  EXPECT_TRUE(entry.rows.topDown);
  EXPECT_EQ(entry.rows.first, 0u);
  EXPECT_EQ(entry.rows.stride, 4u);
  EXPECT_EQ(entry.bitCount, 8);
  EXPECT_EQ(entry.colorTable[0], kWhite);
  EXPECT_EQ(entry.colorTable[7], (Color{1, 2, 3, 4}));
  EXPECT_EQ(entry.path, "kept.bmp");
  EXPECT_EQ(entry.lod2, 1);
}

// Width and height are cut to 16 bits before the stride is worked out. At 1 bit the cut width 8
// gives 4-byte rows, so 3 rows of 4 bytes are enough; the full width 65544 would need rows of 8196
// bytes.
TEST(BitmapHeaderTest, SizesKeepTheirLow16Bits) {
  BmpBuilder b;
  b.width = 65536 + 8;
  b.height = 65536 + 3;
  b.pixels.assign(3 * 4, 0);
  std::string file = b.Build();
  ImageEntry entry;
  ASSERT_EQ(ParseBitmapHeader(Bytes(file), static_cast<int64_t>(file.size()), entry),
            HeaderVerdict::kAccepted);
  EXPECT_EQ(entry.width, 8);
  EXPECT_EQ(entry.height, 3);
}

// The table is read from offset 14 plus the info header size, so it moves with each of the four
// sizes tried. color0Blue is the blue byte of entry 0, which is 0 for black.
TEST(BitmapHeaderTest, ColourTableFollowsTheInfoHeaderWhateverItsSize) {
  for (uint32_t infoSize : {40u, 64u, 108u, 124u}) {
    BmpBuilder b;
    b.infoSize = infoSize;
    b.colors = {kBlack, kWhite};
    b.pixels.assign(4, 0);
    std::string file = b.Build();
    ImageEntry entry;
    ASSERT_EQ(ParseBitmapHeader(Bytes(file), static_cast<int64_t>(file.size()), entry),
              HeaderVerdict::kAccepted) << infoSize;
    EXPECT_EQ(entry.color0Blue, 0) << infoSize;
    EXPECT_EQ(entry.colorTable[1], kWhite) << infoSize;
  }
}

// At 4 bits the table would take 16 * 4 = 64 bytes from offset 54. The file holds only 2 of those
// entries, and the pixels are read from that same offset.
TEST(BitmapHeaderTest, ColourTableCutShortByTheFileEndsInBlack) {
  // Two colours in the file where 16 would be: the rest read as (0, 0, 0, 0).
  BmpBuilder b;
  b.bitCount = 4;
  b.width = 1;
  b.height = 1;
  b.colors = {kWhite, kWhite};
  b.dataOffsetField = 14 + 40;  // pixels overlap the table; the file ends soon after
  std::string file = b.Build();
  PutLe32(file, 2, static_cast<uint32_t>(file.size()));
  ImageEntry entry;
  ASSERT_EQ(ParseBitmapHeader(Bytes(file), static_cast<int64_t>(file.size()), entry),
            HeaderVerdict::kAccepted);
  EXPECT_EQ(entry.colorTable[1], kWhite);
  EXPECT_EQ(entry.colorTable[2], kBlack);
  EXPECT_EQ(entry.colorTable[15], kBlack);
}

struct ReadCase {
  const char* why;
  const char* name;
  std::string_view message;
};

// Each refusal shows one question message with the name as its detail and leaves the slot empty.
// Names over 149 bytes are refused before any open, and a name of exactly 149 bytes is read.
TEST(BitmapHeaderTest, ReadingShowsWhyABitmapIsLeftOut) {
  FakePlatform platform;
  platform.AddFile("good.bmp", Sound8Bit().Build());
  platform.AddFile("text.bmp", "hello, world");
  platform.AddFile("busy.bmp", Sound8Bit().Build());
  // The fake refuses to open this path, as it would a file in use.
  platform.unreadable.insert("/job/busy.bmp");
  platform.AddDirectory("folder.bmp");
  BmpBuilder deep = Sound8Bit();
  deep.bitCount = 24;
  platform.AddFile("deep.bmp", deep.Build());
  BmpBuilder odd = Sound8Bit();
  odd.height = 3;
  odd.pixels.resize(10);
  platform.AddFile("odd.bmp", odd.Build());
  const std::string longName(150, 'n');
  platform.AddFile(longName, Sound8Bit().Build());

  const ReadCase cases[] = {
      {"missing", "none.bmp", kBitmapOpen},
      {"empty name", "", kBitmapOpen},
      {"a directory", "folder.bmp", kBitmapOpen},
      {"in use", "busy.bmp", kBitmapOpen},
      {"not a bitmap", "text.bmp", kNotABitmap},
      {"24 bits", "deep.bmp", kBadColorDepth},
      {"odd size", "odd.bmp", kBadSize},
      {"a name over 149 bytes", longName.c_str(), kBitmapOpen},
  };
  for (const ReadCase& c : cases) {
    platform.messages.clear();
    ImageEntry entry;
    // A stale field that the reject path must clear, since it resets the whole slot.
    entry.dataSize = 123;  // left from an earlier attempt: must not survive
    EXPECT_EQ(ReadBitmapHeader(platform, c.name, entry), 0) << c.why;
    EXPECT_EQ(entry.dataSize, 0) << c.why;
    ASSERT_EQ(platform.messages.size(), 1u) << c.why;
    EXPECT_EQ(platform.messages[0],
              (RecordedMessage{MessageIcon::kQuestion, std::string(c.message), c.name}))
        << c.why;
  }
  const std::string longestName(149, 'n');
  platform.AddFile(longestName, Sound8Bit().Build());
  ImageEntry entry;
  EXPECT_EQ(ReadBitmapHeader(platform, longestName, entry), 1);
  EXPECT_EQ(entry.path, longestName);
}


TEST(BitmapHeaderTest, RowLayoutFromThePaddedRowsOrFromTheDataSize) {
  struct Case {
    const char* why;
    BmpBuilder bitmap;
    int32_t dataSize;
    RowLayout rows;
  };
  BmpBuilder trailing = Sound8Bit();
  // Six bytes follow the rows. Every row is present, so the data size stays 8, not 14.
  trailing.trailingBytes = 6;
  BmpBuilder noFileSize = Sound8Bit();
  noFileSize.fileSizeField = 0;
  // Rows of (13 + 7) / 8 = 2 bytes where padding wants 4. The 7 data bytes cannot hold 3 padded
  // rows of 4, so the file-size field decides: 7 bytes and a stride of 7 / 3 = 2. At 1 bit the
  // multiple-of-4 test does not apply.
  BmpBuilder unpadded;  // 1 bit, 13 x 3: rows of 2 bytes where 4 are due
  unpadded.width = 13;
  unpadded.height = -3;
  unpadded.pixels.assign(7, 0);  // and a byte left over, after the rows
  // In the 12-byte form the same rows lie after 14 + 12 + 256 * 3 bytes of headers and table, and
  // the layout is unchanged.
  BmpBuilder core = Sound8Bit();
  core.infoSize = 12;
  core.trailingBytes = 2;
  const Case cases[] = {
      {"exactly the rows", Sound8Bit(), 8, {0, 4, false}},
      {"bytes after the rows are not the rows'", trailing, 8, {0, 4, false}},
      {"a file-size field of 0", noFileSize, 8, {0, 4, false}},
      {"rows without padding, from the start of the data", unpadded, 7, {0, 2, true}},
      {"the 12-byte form", core, 8, {0, 4, false}},
  };
  for (const Case& c : cases) {
    const std::string file = c.bitmap.Build();
    ImageEntry entry;
    ASSERT_EQ(ParseBitmapHeader(Bytes(file), static_cast<int64_t>(file.size()), entry),
              HeaderVerdict::kAccepted)
        << c.why;
    EXPECT_EQ(entry.dataSize, c.dataSize) << c.why;
    EXPECT_EQ(entry.rows.first, c.rows.first) << c.why;
    EXPECT_EQ(entry.rows.stride, c.rows.stride) << c.why;
    EXPECT_EQ(entry.rows.topDown, c.rows.topDown) << c.why;
  }

  // Rows beyond what a 32-bit data size counts: 65535 rows of 65536 bytes in
  // a file of 5 GB.
  BmpBuilder huge = Sound8Bit();
  // At 8 bits a width of 65535 pads to rows of 65536 bytes, and 65535 of them make 4294901760
  // bytes. The 5 GB length passed in holds them all, so the padded path is taken and refused
  // because the size exceeds int32_t.
  huge.width = 65535;
  huge.height = 65535;
  const std::string file = huge.Build();
  ImageEntry entry;
  EXPECT_EQ(ParseBitmapHeader(Bytes(file), int64_t{5} << 30, entry), HeaderVerdict::kBadSize);
}

// Width 0xFFFF at 4 bits gives rows of (65535 * 4 + 31) / 32 * 4 = 32768 bytes. Height 0x8001 is
// read unsigned, so the picture has 32769 rows stored bottom first, and the 2 GiB length passed in
// holds them all.
TEST(BitmapHeaderTest, TheTwelveByteFormHasSixteenBitSizesAndThreeByteColours) {
  BmpBuilder b;
  b.infoSize = 12;
  b.bitCount = 4;
  b.width = 0xFFFF;  // unsigned: no top-down form
  b.height = 0x8001;
  b.colors = {{0, 10, 20, 0}, {255, 255, 255, 0}, {30, 40, 50, 0}};
  std::string file = b.Build();
  ImageEntry entry;
  ASSERT_EQ(ParseBitmapHeader(Bytes(file), int64_t{1} << 31, entry), HeaderVerdict::kAccepted);
  EXPECT_EQ(entry.width, 0xFFFF);
  EXPECT_EQ(entry.height, 0x8001);
  EXPECT_FALSE(entry.rows.topDown);
  EXPECT_EQ(entry.rows.stride, 0x8000u);
  // Three 3-byte colours follow the 26 bytes of headers.
  EXPECT_EQ(entry.dataOffset, 14 + 12 + 3 * 3);
  EXPECT_EQ(entry.color0Blue, 0);
  EXPECT_EQ(entry.colorTable[0], (Color{0, 10, 20, 0}));
  EXPECT_EQ(entry.colorTable[1], kWhite);
  EXPECT_EQ(entry.colorTable[2], (Color{30, 40, 50, 0}));
  EXPECT_EQ(entry.colorTable[3], kBlack);  // beyond the file's table
}

TEST(BitmapHeaderTest, ShortFormsCountTheirMissingFieldsAsZero) {
  // 16 bytes end after the bits per pixel: no compression field, so a file
  // whose bytes there would say "run-length encoded" is read as rows.
  BmpBuilder b = Sound8Bit();
  b.infoSize = 16;
  b.compression = kCompressionRle8;  // not written: it lies beyond 16 bytes
  std::string file = b.Build();
  ImageEntry entry;
  ASSERT_EQ(ParseBitmapHeader(Bytes(file), static_cast<int64_t>(file.size()), entry),
            HeaderVerdict::kAccepted);
  EXPECT_EQ(entry.compression, kCompressionNone);
  // The table starts right after the 16-byte form: 14 + 16 + 1024.
  EXPECT_EQ(entry.dataOffset, 14 + 16 + 1024);
  EXPECT_EQ(entry.colorTable[0], kWhite);
  EXPECT_EQ(entry.colorTable[1], kBlack);
}

// A picture of every depth with a pattern that shows a shifted row or column,
// in colours that are white or not by turns.
BmpBuilder Pattern(uint16_t bitCount, int32_t width, int32_t height) {
  BmpBuilder b;
  b.bitCount = bitCount;
  b.width = width;
  b.height = height;
  const size_t colours = size_t{1} << bitCount;
  b.colors.assign(colours, kBlack);
  for (size_t i = 0; i < colours; i += 2) b.colors[i] = kWhite;
  b.colors[colours - 1] = {255, 255, 254, 0};  // nearly white is not white
  b.Paint([colours](int x, int y) { return static_cast<unsigned>((x * 5 + y * 3 + x * y) % colours); });
  return b;
}

// The rows without their padding: (width * bitCount + 7) / 8 bytes each.
std::vector<uint8_t> Unpadded(const BmpBuilder& b) {
  // The padded row length is taken as the pixel bytes divided by the rows, which holds while
  // pixels has exactly the padded rows. For example, at 1 bit and width 13 each row is 4 bytes
  // padded and 2 bytes kept.
  const size_t rows = static_cast<size_t>(std::abs(b.height));
  const size_t padded = b.pixels.size() / rows;
  const size_t own = (static_cast<size_t>(b.width) * b.bitCount + 7) / 8;
  std::vector<uint8_t> bytes;
  for (size_t r = 0; r < rows; ++r) {
    bytes.insert(bytes.end(), b.pixels.begin() + static_cast<ptrdiff_t>(r * padded),
                 b.pixels.begin() + static_cast<ptrdiff_t>(r * padded + own));
  }
  return bytes;
}

// Reads the header and converts through a fresh fake. Any failure gives an empty vector, which
// never equals a real block. The block is copied out while buffers is still in scope.
std::vector<uint8_t> Converted(const std::string& file) {
  FakePlatform platform;
  platform.AddFile("a.bmp", file);
  ImageEntry entry;
  if (ReadBitmapHeader(platform, "a.bmp", entry) != 1) return {};
  ConversionBuffers buffers;
  const uint8_t* block = nullptr;
  if (ConvertEntry(platform, entry, buffers, &block) != ConvertResult::kConverted) return {};
  return std::vector<uint8_t>(block, block + BlockSize(entry));
}

// plain is converted first. Each variant starts as a copy of it, changes one thing, and its block
// must match byte for byte.
TEST(BitmapHeaderTest, EveryFormOfAPictureGivesTheSameBlock) {
  // Each variant of a picture must give the block of the same picture stored
  // plainly: 40-byte header, padded rows, nothing after them.
  struct Variant {
    const char* why;
    std::function<void(BmpBuilder&)> change;
  };
  // A file-size field of 0, or one that ends inside the rows, is never read, because these files
  // hold every padded row.
  const Variant variants[] = {
      {"2 bytes after the rows", [](BmpBuilder& b) { b.trailingBytes = 2; }},
      {"a colour profile after the rows of a 124-byte header",
       [](BmpBuilder& b) { b.infoSize = 124; b.trailingBytes = 3000; }},
      {"a file-size field of 0", [](BmpBuilder& b) { b.fileSizeField = 0; }},
      {"a file-size field that ends inside the rows",
       [](BmpBuilder& b) { b.fileSizeField = 14 + 40 + 4 * static_cast<uint32_t>(b.colors.size()) + 3; }},
      {"top-down, 2 bytes after the rows",
       [](BmpBuilder& b) { b.height = -b.height; b.Paint([&](int x, int y) {
           // Paint is run again with Pattern's formula after the height changes sign, so the
           // picture stays that of plain.
           return static_cast<unsigned>((x * 5 + y * 3 + x * y) % b.colors.size()); });
         b.trailingBytes = 2; }},
      {"rows without padding", [](BmpBuilder& b) { b.pixels = Unpadded(b); }},
      {"the 12-byte header", [](BmpBuilder& b) { b.infoSize = 12; }},
      {"the 12-byte header, 2 bytes after the rows",
       [](BmpBuilder& b) { b.infoSize = 12; b.trailingBytes = 2; }},
      {"the 16-byte header", [](BmpBuilder& b) { b.infoSize = 16; }},
      {"the 16-byte header and a file-size field of 0",
       [](BmpBuilder& b) { b.infoSize = 16; b.fileSizeField = 0; }},
  };
  // Widths whose unpadded rows fill whole 4-byte words at 4 and 8 bits, so
  // that files without padding pass the data size test.
  const struct {
    uint16_t bitCount;
    int32_t width;
  } pictures[] = {{1, 13}, {4, 13}, {8, 13}, {1, 70}, {8, 20}};
  for (const auto& p : pictures) {
    const BmpBuilder plain = Pattern(p.bitCount, p.width, 4);
    const std::vector<uint8_t> expected = Converted(plain.Build());
    // The block holds 4 rows of (width + 7) / 8 bytes whatever the depth: 8 bytes for width 13, 36
    // for width 70.
    ASSERT_EQ(expected.size(), 4u * ((static_cast<size_t>(p.width) + 7) / 8));
    for (const Variant& v : variants) {
      BmpBuilder variant = plain;
      v.change(variant);
      EXPECT_EQ(Converted(variant.Build()), expected)
          << v.why << ", " << p.bitCount << "-bit " << p.width << " x 4";
    }
  }
}

TEST(BitmapHeaderTest, RowsWithoutPaddingAreCountedFromTheStartOfTheData) {
  // 1 bit, 13 x 4: rows of 2 bytes where 4 are due, and a byte after them
  // that the file-size field counts. The rows are taken from the start of the
  // data and the byte left over at its end, in either order of rows.
  for (int32_t height : {4, -4}) {
    const BmpBuilder plain = Pattern(1, 13, height);
    BmpBuilder unpadded = plain;
    // At 1 bit, 13 pixels take 2 bytes a row, 8 in all. With the trailing byte the data size is 9
    // and the stride is 9 / 4 = 2.
    unpadded.pixels = Unpadded(plain);
    unpadded.trailingBytes = 1;
    EXPECT_EQ(Converted(unpadded.Build()), Converted(plain.Build())) << height;
  }
}

TEST(BitmapHeaderTest, APicturesMemoryIsItsRowsNotTheBytesAfterThem) {
  // A 1 x 1 picture followed by 8 MiB that its file-size field counts.
  BmpBuilder b = Pattern(8, 1, 1);
  // 8 MiB follow a row of 4 bytes, all counted by the file-size field.
  b.trailingBytes = size_t{8} << 20;
  FakePlatform platform;
  platform.AddFile("a.bmp", b.Build());
  // Caps what the fake lets the job allocate at 4096 bytes. The padded path sets the data size to
  // the 4-byte row, so conversion fits, where a size taken from the field would not.
  platform.allocationLimit = 4096;
  ImageEntry entry;
  ASSERT_EQ(ReadBitmapHeader(platform, "a.bmp", entry), 1);
  ConversionBuffers buffers;
  const uint8_t* block = nullptr;
  EXPECT_EQ(ConvertEntry(platform, entry, buffers, &block), ConvertResult::kConverted);
}

}  // namespace
}  // namespace quendrix
