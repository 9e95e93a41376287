/*
 * Builds the column raster of an uncompressed entry one pixel at a time. Each pixel's colour index
 * goes through Bit, which gives 0 only for a white table entry, and SetBit places that bit in its
 * band byte; output runs band by band, and within each band row by row. A 1-bit picture works on
 * whole stored bytes instead. A 4- or 8-bit picture fills its whole bands first, then a last
 * partial band when the width is not a multiple of 8.
 */
#include "bitmap/per_bit_raster.h"

#include <array>
#include <cstddef>

#include "bitmap/raster_kernels.h"

namespace quendrix {
namespace {

bool IsWhite(const std::array<uint8_t, 4>& color) {
  // The fourth byte is never compared, so a reserved byte cannot change the white test.
  return color[0] == 255 && color[1] == 255 && color[2] == 255;
}

uint16_t Bit(const ImageEntry& entry, unsigned index) {
  return IsWhite(entry.colorTable[index]) ? 0 : 1;
}

const uint8_t* Row(const ImageEntry& entry, const uint8_t* pixels, size_t i) {
  return pixels + RowOffset(entry, i);
}

}  // namespace

void SetBit(uint8_t& target, int16_t bit, uint16_t value) {
  if (value == 1) {
    target = static_cast<uint8_t>(target | (1u << bit));
  } else {
    target = static_cast<uint8_t>(target & ~(1u << bit));
  }
}

void ConvertPixelsPerBit(const ImageEntry& entry, const uint8_t* pixels,
                         uint8_t* block) {
  const size_t height = entry.height;
  // Bands round up: width 13 gives 2 bands, fullBands 1 and r 5.
  const size_t bands = (size_t{entry.width} + 7) / 8;
  const size_t fullBands = entry.width / 8u;
  const unsigned r = entry.width % 8u;
  uint8_t* out = block;

  if (entry.bitCount == 1) {
    const uint8_t edge = raster::LastBandKeep(entry.width);
    for (size_t b = 0; b < bands; ++b) {
      for (size_t i = 0; i < height; ++i) {
        uint8_t stored = Row(entry, pixels, i)[b];
        uint8_t value = 0;
        // Blue 255 keeps the stored bits and blue 0 inverts them; any other blue tests each bit's
        // own colour entry.
        if (entry.color0Blue == 255) {
          value = stored;
        } else if (entry.color0Blue == 0) {
          value = static_cast<uint8_t>(~stored);
        } else {
          for (int k = 0; k < 8; ++k) {
            SetBit(value, static_cast<int16_t>(7 - k),
                   Bit(entry, (stored >> (7 - k)) & 1u));
          }
        }
        // Only the last band is masked, clearing bits past the right edge; width 13 gives edge
        // 0xF8.
        if (b == bands - 1) value = static_cast<uint8_t>(value & edge);
        *out++ = value;
      }
    }
    return;
  }

  const size_t perBand = entry.bitCount == 4 ? 4 : 8;
  for (size_t b = 0; b < fullBands; ++b) {
    for (size_t i = 0; i < height; ++i) {
      const uint8_t* source = Row(entry, pixels, i) + perBand * b;
      uint8_t value = 0;
      for (size_t j = 0; j < perBand; ++j) {
        if (entry.bitCount == 4) {
          SetBit(value, static_cast<int16_t>(7 - 2 * j), Bit(entry, source[j] >> 4));
          SetBit(value, static_cast<int16_t>(6 - 2 * j), Bit(entry, source[j] & 15u));
        } else {
          SetBit(value, static_cast<int16_t>(7 - j), Bit(entry, source[j]));
        }
      }
      *out++ = value;
    }
  }
  if (r == 0) return;
  for (size_t i = 0; i < height; ++i) {
    const uint8_t* source = Row(entry, pixels, i) + perBand * fullBands;
    uint8_t value = 0;
    if (entry.bitCount == 4) {
      // When r is odd, the last byte's low nibble lies beyond the edge: r 5 reads 3 bytes and
      // skips the third low nibble.
      const unsigned n = (r + 1) / 2;
      for (unsigned j = 0; j < n; ++j) {
        SetBit(value, static_cast<int16_t>(7 - 2 * j), Bit(entry, source[j] >> 4));
        if (j + 1 < n || r % 2 == 0) {
          SetBit(value, static_cast<int16_t>(6 - 2 * j), Bit(entry, source[j] & 15u));
        }
      }
    } else {
      for (unsigned j = 0; j < r; ++j) {
        SetBit(value, static_cast<int16_t>(7 - j), Bit(entry, source[j]));
      }
    }
    *out++ = value;
  }
}

}  // namespace quendrix
