#!/usr/bin/env python3
"""Draws the programs' Windows icon, a pixel letter Q on a white tile in a blue
frame, at 16, 32 and 48 pixels, and writes it as an .ico file (32-bit pixels
with alpha, the form every Windows since XP reads):

    scripts/make-icon.py src/platform/win32/resources/quendrix.ico
"""
import math
import struct
import sys

FRAME = (208, 112, 32, 255)   # blue, green, red, alpha
TILE = (255, 255, 255, 255)
INK = (0, 0, 0, 255)
CLEAR = (0, 0, 0, 0)


def pixel(size, x, y):
    """The colour of pixel (x, y), y = 0 the top row."""
    edge = max(1, size // 16)
    if x < 0 or y < 0 or x >= size or y >= size:
        return CLEAR
    inner = (x >= edge and y >= edge and x < size - edge and y < size - edge)
    if not inner:
        # the frame, with its corners cut for a softer outline
        corner = min(x, size - 1 - x) + min(y, size - 1 - y) < edge
        return CLEAR if corner else FRAME
    # The letter: a ring and a tail, measured on a grid of 16 cells so that
    # every size draws the same shape.
    cx = (x + 0.5) * 16 / size - 8
    cy = (y + 0.5) * 16 / size - 7.5
    r = math.hypot(cx / 0.9, cy)
    if 3.2 <= r <= 5.6:
        return INK
    if 1.0 <= cx <= 5.5 and abs((cy - 1.5) - cx * 1.0 + 1.0) <= 1.2 and cy >= 1.5:
        return INK
    return TILE


def image(size):
    """One icon image: a bitmap info header, bottom-up rows, and the mask."""
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b''.join(bytes(c for x in range(size) for c in pixel(size, x, y))
                    for y in reversed(range(size)))
    mask_row = ((size + 31) // 32) * 4
    mask = b''
    for y in reversed(range(size)):
        bits = bytearray(mask_row)
        for x in range(size):
            if pixel(size, x, y)[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + rows + mask


def main():
    sizes = (16, 32, 48)
    images = [image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(sys.argv[1], 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
