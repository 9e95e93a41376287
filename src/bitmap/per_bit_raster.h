#pragma once

// The column raster one pixel at a time: the plain statement of the rules,
// kept as the yardstick that the conversion (column_raster.h) is tested
// against.
//
// The column raster is a picture of one bit per pixel cut into bands of 8
// pixel columns, from the left edge to the right. Each band is stored as one
// byte per pixel row, top row first, and the bands follow one another, so band
// b, row i is byte b * height + i. Bit 7 of a byte is the band's leftmost
// pixel. A bit is 0 for a white pixel and 1 for any other; bits beyond the
// right edge are 0.
//
// A 1-bit picture keeps its stored bits when its colour entry 0 has the blue
// byte 255 and has them inverted when that byte is 0; with any other blue byte
// each pixel is judged by the white test of its own colour entry.

#include <cstdint>

#include "model/image_table.h"

namespace quendrix {

// Sets (value 1) or clears (value 0) bit `bit` of `target`.
void SetBit(uint8_t& target, int16_t bit, uint16_t value);

// Builds the data block of an entry whose rows are uncompressed, one pixel and
// one SetBit call at a time. `pixels` holds the entry's pixel data, its rows
// where entry.rows places them; `block` has room for BlockSize(entry) bytes.
void ConvertPixelsPerBit(const ImageEntry& entry, const uint8_t* pixels,
                         uint8_t* block);

}  // namespace quendrix
