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


def window_pixel(x, y):
    """A program window: blue title bar, grey frame, white client area."""
    if not (2 <= x <= 29 and 4 <= y <= 27):
        return None
    if x in (2, 29) or y in (4, 27):
        return BLACK
    if y <= 8:
        return 12 if x < 25 else SILVER
    return WHITE if 4 <= x <= 27 and 10 <= y <= 25 else SILVER


def page_pixel(x, y):
    """A page of text with a folded corner."""
    if not (6 <= x <= 25 and 2 <= y <= 29):
        return None
    if x - 6 + 29 - y < 0 or (x > 19 and y < 8 and (x - 19) > y - 2):
        return None if (x - 19) > (y - 2) + 1 else BLACK
    if x in (6, 25) or y in (2, 29):
        return BLACK
    if 9 <= x <= 22 and y % 3 == 0 and 8 <= y <= 26:
        return 4
    return WHITE


# A 5 x 7 font for the few letters of the logo.
FONT = {
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    ' ': ["00000"] * 7,
}
LOGO_W, LOGO_H = 215, 67
GREYS = 89


def logo_palette():
    """89 greys, then 167 colours that the animation turns round the hue circle."""
    palette = [(round(i * 255 / (GREYS - 1)),) * 3 for i in range(GREYS)]
    colours = 256 - GREYS
    for k in range(colours):
        hue = k / colours * 6
        high, low = 255, 40 + (k * 7) % 60
        leg, frac = int(hue), hue - int(hue)
        mid = round(low + (high - low) * (frac if leg % 2 == 0 else 1 - frac))
        r, g, b = [(high, mid, low), (mid, high, low), (low, high, mid),
                   (low, mid, high), (mid, low, high), (high, low, mid)][leg]
        palette.append((r, g, b))
    return palette


def logo_pixel(x, y):
    """Palette index at (x, y), y counted from the top."""
    # The disc on the left, in greys with a coloured sheen.
    cx, cy, radius = 34, 33, 29
    d = math.hypot(x - cx, y - cy)
    if d <= radius:
        if d < 5:
            return 0
        if d < 11:
            return GREYS - 1
        angle = (math.degrees(math.atan2(y - cy, x - cx)) + 360) % 360
        if 200 <= angle < 260 or 20 <= angle < 80:
            return GREYS + int((d - 11) / (radius - 11) * 166)
        return 60 + int(d) % 12
    # The words, two pixels per font dot, in white on colour.
    text, scale, left, top = "CD MENU", 3, 74, 23
    col, row = (x - left) // scale, (y - top) // scale
    if 0 <= row < 7 and col >= 0 and x >= left:
        letter, within = divmod(col, 6)
        if letter < len(text) and within < 5 and FONT[text[letter]][row][within] == '1':
            return GREYS - 1
    # Background: colour bands that run round the hue circle as the logo animates.
    return GREYS + ((x + 2 * y) * 2) % (256 - GREYS)


def logo_bmp():
    stride = (LOGO_W + 3) // 4 * 4
    rows = b''.join(bytes(logo_pixel(x, y) for x in range(LOGO_W)) + bytes(stride - LOGO_W)
                    for y in range(LOGO_H - 1, -1, -1))
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in logo_palette())
    info = struct.pack('<IiiHHIIiiII', 40, LOGO_W, LOGO_H, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    offset = 14 + len(info) + len(palette)
    return struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset) + info + palette + rows


def main():
    (ROOT / 'common' / 'logo.bmp').write_bytes(logo_bmp())
    (ROOT / 'player' / 'player.ico').write_bytes(icon_4bpp(disc_pixel))
    (ROOT / 'editor').mkdir(exist_ok=True)
    (ROOT / 'editor' / 'editor.ico').write_bytes(icon_4bpp(editor_pixel))
    (ROOT / 'demo' / 'programs.ico').write_bytes(icon_4bpp(window_pixel))
    (ROOT / 'demo' / 'documents.ico').write_bytes(icon_4bpp(page_pixel))


if __name__ == '__main__':
    main()
