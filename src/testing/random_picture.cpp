#include "testing/random_picture.h"

#include <array>
#include <sstream>

#include "bitmap/column_raster.h"
#include "bitmap/per_bit_raster.h"

namespace quendrix {
namespace {

// A colour-table entry: white, nearly white (one channel 254) or any colour.
// The reserved byte is random throughout: it must not count.
std::array<uint8_t, 4> RandomColour(std::mt19937& rng) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::array<uint8_t, 4> colour = {255, 255, 255, static_cast<uint8_t>(byte(rng))};
  switch (byte(rng) % 4) {
    case 0:
      break;  // white
    case 1:
      colour[static_cast<size_t>(byte(rng) % 3)] = 254;
      break;
    default:
      for (size_t c = 0; c < 3; ++c) colour[c] = static_cast<uint8_t>(byte(rng));
      break;
  }
  return colour;
}

}  // namespace

std::string Picture::Describe() const {
  std::ostringstream text;
  text << entry.bitCount << "-bit " << entry.width << " x " << entry.height
       << (entry.rows.topDown ? " top-down" : " bottom-up") << ", rows of " << entry.rows.stride
       << " bytes from byte " << entry.rows.first << " of " << entry.dataSize
       << " bytes of pixel data, colour 0 blue " << int{entry.color0Blue};
  return text.str();
}

Picture RandomPicture(std::mt19937& rng, uint16_t bitCount, uint16_t width,
                      uint16_t height, bool topDown) {
  std::uniform_int_distribution<int> byte(0, 255);
  Picture picture;
  ImageEntry& entry = picture.entry;
  entry.bitCount = bitCount;
  entry.width = width;
  entry.height = height;
  // Only the entries a file of this depth can hold; the rest stay (0, 0, 0, 0).
  // A 4-bit table is sometimes cut short, so that high nibbles index black.
  size_t colours = size_t{1} << bitCount;
  if (bitCount == 4 && byte(rng) % 2 == 0) colours = static_cast<size_t>(byte(rng) % 17);
  for (size_t i = 0; i < colours; ++i) entry.colorTable[i] = RandomColour(rng);
  // Colour 0's blue byte decides a 1-bit picture: 255 keeps, 0 inverts, any
  // other value leaves it to the white test of both entries.
  const uint8_t blues[] = {255, 0, entry.colorTable[0][0], static_cast<uint8_t>(byte(rng))};
  entry.color0Blue = blues[byte(rng) % 4];

  // Rows of their own length (no padding) or longer, bytes before the first
  // row and bytes after the last, none of which may count.
  const size_t rowBytes = (size_t{width} * bitCount + 7) / 8;
  const size_t stride = rowBytes + static_cast<size_t>(byte(rng) % 6);
  const size_t leading = static_cast<size_t>(byte(rng)) % height;
  const size_t trailing = static_cast<size_t>(byte(rng) % 8);
  entry.rows = {static_cast<uint32_t>(leading), static_cast<uint32_t>(stride), topDown};
  entry.dataSize = static_cast<int32_t>(RowsEnd(entry) + trailing);
  picture.pixels.resize(static_cast<size_t>(entry.dataSize));
  for (uint8_t& b : picture.pixels) b = static_cast<uint8_t>(byte(rng));
  return picture;
}

std::vector<uint8_t> Reference(const Picture& picture) {
  std::vector<uint8_t> block(BlockSize(picture.entry), 0xA5);
  ConvertPixelsPerBit(picture.entry, picture.pixels.data(), block.data());
  return block;
}

}  // namespace quendrix
