#!/usr/bin/env python3
"""Draws the programs' icons (and, later, the about box logo) deterministically.

The outputs are kept in the repository, so building needs no image tools.
Run again after changing a drawing: python3 tools/make_art.py
"""
import math
import struct
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# 16-colour palette (r, g, b): the classic VGA set, so icons look right everywhere.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, GREY, SILVER, WHITE = 0, 8, 7, 15
SHEEN = [9, 11, 10, 14, 12, 13]


def disc_pixel(x, y):
    """Colour index of a compact disc at pixel (x, y), or None for transparent."""
    cx = cy = 15.5
    r = math.hypot(x - cx, y - cy)
    if r > 15.2:
        return None
    if r > 14.2:
        return GREY
    if r < 2.5:
        return None
    if r < 3.5:
        return GREY
    if r < 6.5:
        return WHITE
    angle = (math.degrees(math.atan2(y - cy, x - cx)) + 360) % 360
    if 20 <= angle < 70 and r > 8:
        return SHEEN[int((r - 8) / 1.2) % len(SHEEN)]
    return SILVER


def pencil_pixel(x, y):
    """A pencil across the lower right corner, for the editor."""
    u = (x + y) - 40   # along the pencil
    v = (x - y)        # across it
    if abs(v) > 3 or u < -14 or u > 21:
        return None
    if u > 17:
        return BLACK if abs(v) <= 1 else None
    if u > 12:
        return 14 if abs(v) <= 2 else None
    if abs(v) == 3:
        return BLACK
    return 11 if u > -10 else 13


def icon_4bpp(pixel):
    """A 32 x 32, 16-colour .ico file from a pixel function."""
    xor_rows, and_rows = [], []
    for y in range(31, -1, -1):  # bottom row first
        row = bytearray()
        mask = 0
        for x in range(0, 32, 2):
            a, b = pixel(x, y), pixel(x + 1, y)
            row.append(((a or 0) << 4) | (b or 0))
        for x in range(32):
            if pixel(x, y) is None:
                mask |= 1 << (31 - x)
        xor_rows.append(bytes(row))
        and_rows.append(struct.pack('>I', mask))
    header = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in VGA)
    image = header + palette + b''.join(xor_rows) + b''.join(and_rows)
    directory = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 16, 0, 1, 4, len(image), 22)
    return directory + image


def editor_pixel(x, y):
    p = pencil_pixel(x, y)
    return p if p is not None else disc_pixel(x, y)


def main():
    (ROOT / 'player' / 'player.ico').write_bytes(icon_4bpp(disc_pixel))
    (ROOT / 'editor').mkdir(exist_ok=True)
    (ROOT / 'editor' / 'editor.ico').write_bytes(icon_4bpp(editor_pixel))


if __name__ == '__main__':
    main()
