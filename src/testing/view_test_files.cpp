/*
 * Writes and reads whole files for the preview tool's tests. It builds input bitmaps through
 * BmpBuilder and column-raster blocks from pixel functions. It decodes output sheets back to
 * packed RGB, PNG through libpng's simplified API and BMP through its own strict header checks.
 * CheckDrawnPicture and CountPixels compare a decoded sheet with expected pixels and return a
 * message instead of failing, so the caller chooses how to report.
 */
#include "testing/view_test_files.h"

#include "testing/bmp_builder.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace quendrix::testing {

bool WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteBytes(path, Bytes(text.begin(), text.end()));
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes MakeBitmap(int width, int height, int bitCount,
                 const std::vector<Rgb>& palette,
                 const std::function<unsigned(int x, int y)>& index) {
  BmpBuilder builder;
  builder.width = width;
  builder.height = height;
  builder.bitCount = static_cast<uint16_t>(bitCount);
  // Every entry starts black, and palette entries past the table are dropped. Each entry is stored
  // as blue, green, red and a reserved 0, the order BMP tables hold.
  builder.colors.assign(size_t{1} << bitCount, kBlack);
  for (size_t c = 0; c < palette.size() && c < builder.colors.size(); ++c) {
    builder.colors[c] = {palette[c][2], palette[c][1], palette[c][0], 0};
  }
  builder.Paint(index);
  std::string file = builder.Build();
  return Bytes(file.begin(), file.end());
}

Bytes ColumnRaster(int width, int height,
                   const std::function<bool(int x, int y)>& black) {
  const int bands = (width + 7) / 8;
  // The layout is band-major: pixel (x, y) is bit 0x80 >> (x % 8) of byte (x / 8) * height + y, so
  // with height 5, pixel (10, 3) is bit 0x20 of byte 8.
  Bytes block(static_cast<size_t>(bands) * height, 0);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (black(x, y)) {
        block[static_cast<size_t>(x / 8) * height + y] |=
            static_cast<uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  return block;
}

DecodedPng ReadPng(const std::string& path) {
  DecodedPng decoded;
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng's simplified API needs the struct zeroed and its version set before begin_read.
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str())) {
    // Set after begin_read so that finish_read converts any PNG to packed 8-bit RGB. A row stride
    // of 0 means rows without padding.
    image.format = PNG_FORMAT_RGB;
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) {
      decoded.ok = true;
      decoded.width = image.width;
      decoded.height = image.height;
    }
  }
  // On failure libpng leaves its reason in image.message. png_image_free runs in both cases.
  if (!decoded.ok) decoded.error = image.message;
  png_image_free(&image);
  return decoded;
}

DecodedPng ReadBmp(const std::string& path) {
  DecodedPng decoded;
  const Bytes file = ReadBytes(path);
  // Little-endian readers with no bounds check. They are only called after the 54-byte check, at
  // offsets inside the header.
  auto u16 = [&](size_t at) { return uint32_t{file[at]} | uint32_t{file[at + 1]} << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') {
    decoded.error = "not a BMP file";
    return decoded;
  }
  const uint32_t width = u32(18);
  const uint32_t height = u32(22);
  const uint32_t bits = u16(28);
  const uint32_t colors = u32(46) != 0 ? u32(46) : 1u << bits;
  // Rows are padded to 4 bytes: width 5 at 4 bits is 20 bits, giving a stride of 4.
  const uint64_t stride = (uint64_t{width} * bits + 31) / 32 * 4;
  const uint32_t dataOffset = u32(10);
  // The headers must match the file exactly: its size, a 40-byte info header, no compression, a
  // non-negative height, a colour table ending before the data, and data filling the file.
  if (u32(2) != file.size() || u32(14) != 40 || (bits != 4 && bits != 8) ||
      u32(30) != 0 || height > 0x7FFFFFFF || dataOffset < 54 + 4 * colors ||
      dataOffset + stride * height != file.size() || u32(34) != stride * height) {
    decoded.error = "unexpected BMP headers or length";
    return decoded;
  }
  decoded.width = width;
  decoded.height = height;
  decoded.rgb.resize(uint64_t{width} * height * 3);
  for (uint32_t y = 0; y < height; ++y) {
    // The file stores rows bottom-up, so decoded row y comes from file row height - 1 - y.
    const uint8_t* row = &file[dataOffset + (height - 1 - y) * stride];
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t index =
          bits == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
      if (index >= colors) {
        decoded.error = "a pixel outside the colour table";
        return decoded;
      }
      // Table entries are blue, green, red and reserved, starting at byte 54; the output is red,
      // green, blue.
      const uint8_t* entry = &file[54 + 4 * index];
      uint8_t* out = &decoded.rgb[(uint64_t{y} * width + x) * 3];
      out[0] = entry[2];
      out[1] = entry[1];
      out[2] = entry[0];
    }
  }
  decoded.ok = true;
  return decoded;
}

DecodedPng ReadSheet(const std::string& path) {
  // The suffix test is case-sensitive, so ".BMP" goes to ReadPng.
  return path.ends_with(".bmp") ? ReadBmp(path) : ReadPng(path);
}

std::string CheckDrawnPicture(const DecodedPng& png, uint64_t left,
                              uint64_t top, uint32_t scale, int width,
                              int height,
                              const std::function<bool(int x, int y)>& black,
                              const SheetColors& colors) {
  const uint64_t w = uint64_t{static_cast<uint32_t>(width)} * scale;
  const uint64_t h = uint64_t{static_cast<uint32_t>(height)} * scale;
  // There must be one pixel of room for the frame on every side, so left and top are at least 1.
  if (left < 1 || top < 1 || left + w + 1 > png.width || top + h + 1 > png.height) {
    return "the framed picture does not lie inside the sheet";
  }
  auto where = [](uint64_t x, uint64_t y) {
    return " at sheet pixel " + std::to_string(x) + "," + std::to_string(y);
  };
  for (uint64_t y = 0; y < h; ++y) {
    for (uint64_t x = 0; x < w; ++x) {
      // Each sheet pixel maps back to its picture pixel by division: at scale 3, sheet offset 7 is
      // picture column 2.
      const int sx = static_cast<int>(x / scale);
      const int sy = static_cast<int>(y / scale);
      const Rgb expected = black(sx, sy) ? colors.black : colors.white;
      if (png.At(left + x, top + y) != expected) {
        return "picture pixel " + std::to_string(sx) + "," +
               std::to_string(sy) + " is not " +
               (black(sx, sy) ? "black" : "white") + where(left + x, top + y);
      }
    }
  }
  for (uint64_t x = left - 1; x <= left + w; ++x) {
    for (uint64_t y : {top - 1, top + h}) {
      if (png.At(x, y) != colors.frame) return "no frame" + where(x, y);
    }
  }
  for (uint64_t y = top - 1; y <= top + h; ++y) {
    for (uint64_t x : {left - 1, left + w}) {
      if (png.At(x, y) != colors.frame) return "no frame" + where(x, y);
    }
  }
  return {};
}

uint64_t CountPixels(const DecodedPng& png, Rgb color) {
  uint64_t count = 0;
  for (uint64_t y = 0; y < png.height; ++y) {
    for (uint64_t x = 0; x < png.width; ++x) count += png.At(x, y) == color;
  }
  return count;
}

}  // namespace quendrix::testing
