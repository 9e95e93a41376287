#pragma once

// Random pictures for the tests of the conversion: random colours and pixels,
// rows of their own length or longer, and bytes before the first row and
// after the last that no conversion may take.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/image_table.h"

namespace quendrix {

struct Picture {
  ImageEntry entry;
  // Exactly entry.dataSize bytes, so that a sanitizer sees any stray read.
  std::vector<uint8_t> pixels;

  // What the picture is, for a failure message.
  std::string Describe() const;
};

Picture RandomPicture(std::mt19937& rng, uint16_t bitCount, uint16_t width,
                      uint16_t height, bool topDown);

// The data block by the per-bit conversion, the yardstick.
std::vector<uint8_t> Reference(const Picture& picture);

}  // namespace quendrix
