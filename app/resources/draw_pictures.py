#!/usr/bin/env python3
"""Draws the player's cursor and icons and writes them as .cur and .ico files.

usage: draw_pictures.py OUTPUT_DIR

Writes hand.cur (the pointing hand over the header link), play.ico and stop.ico (the media cell
buttons) and zibel.ico (the application's icon). Every picture is drawn here from shapes, so the
build needs nothing but this script; the output is the same byte for byte on every run.
"""

import math
import os
import struct
import sys

# The pointing hand, 32 x 32 monochrome. 'X' black outline, '.' white, ' ' transparent. The tip of
# the index finger is the hot spot, pixel (6, 0).
HAND_ROWS = [
    "     XXX",
    "    X...X",
    "    X...X",
    "    X...X",
    "    X...X",
    "    X...XXXXX",
    "    X...X...XXXXX",
    "    X...X...X...X",
    "    X...X...X...XXXX",
    " XXXX...X...X...X..X",
    "X...X...X...X...X..X",
    "X...X...............X",
    "X...X...............X",
    " X..................X",
    " X..................X",
    "  X.................X",
    "  X.................X",
    "   X...............X",
    "   X...............X",
    "    X.............X",
    "    X.............X",
    "     X...........X",
    "     XXXXXXXXXXXXX",
]
HAND_HOT_SPOT = (6, 0)

ACCENT = (90, 95, 150)       # the quiz colour the player starts with
PLAY_GREEN = (24, 150, 60)
STOP_RED = (190, 30, 30)
OUTLINE = (20, 20, 20)
WHITE = (255, 255, 255)


def dib_header(width, height_rows, bit_count, image_size):
    # An icon or cursor image stores its height doubled: the colour rows, then the AND mask rows.
    return struct.pack("<IiiHHIIiiII", 40, width, height_rows, 1, bit_count, 0, image_size,
                       0, 0, 0, 0)


def mask_rows(size, transparent):
    """1 bit per pixel, bottom row first, each row padded to 32 bits; 1 means transparent."""
    stride = ((size + 31) // 32) * 4
    out = bytearray()
    for y in reversed(range(size)):
        row = bytearray(stride)
        for x in range(size):
            if transparent(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def write_cursor(path):
    size = 32
    pixels = {}
    for y, line in enumerate(HAND_ROWS):
        for x, ch in enumerate(line):
            if ch != " ":
                pixels[(x, y)] = ch
    assert pixels.get(HAND_HOT_SPOT) == "X", "the hot spot must lie on the finger tip"
    # XOR bits: 1 white, 0 black (through the two-entry colour table); AND bits: 1 transparent.
    xor = mask_rows(size, lambda x, y: pixels.get((x, y)) == ".")
    and_ = mask_rows(size, lambda x, y: (x, y) not in pixels)
    colours = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = dib_header(size, size * 2, 1, len(xor) + len(and_)) + colours + xor + and_
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, HAND_HOT_SPOT[0], HAND_HOT_SPOT[1],
                        len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(header + entry + image)


def render(size, shade):
    """Samples shade(u, v) on a 4 x 4 grid per pixel; u and v run over 0..1 across the picture.
    shade returns an (r, g, b) colour or None (transparent). Gives rows of (r, g, b, a), top first."""
    n = 4
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    c = shade((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(a / hits)) for a in acc) + (hits * 255 // (n * n),))
        rows.append(row)
    return rows


def icon_image(size, shade):
    rows = render(size, shade)
    colour = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a))
    and_ = mask_rows(size, lambda x, y: rows[y][x][3] == 0)
    return dib_header(size, size * 2, 32, len(colour) + len(and_)) + bytes(colour) + and_


def write_icon(path, shade, sizes=(16, 32, 48)):
    images = [icon_image(s, shade) for s in sizes]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for s, image in zip(sizes, images):
        entries += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(header + entries + b"".join(images))


def inside_polygon(u, v, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        (xi, yi), (xj, yj) = points[i], points[j]
        if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def shrink(points, centre, factor):
    cx, cy = centre
    return [(cx + (x - cx) * factor, cy + (y - cy) * factor) for x, y in points]


PLAY_TRIANGLE = [(0.22, 0.12), (0.88, 0.5), (0.22, 0.88)]


def play_shade(u, v):
    if inside_polygon(u, v, shrink(PLAY_TRIANGLE, (0.44, 0.5), 0.78)):
        return PLAY_GREEN
    if inside_polygon(u, v, PLAY_TRIANGLE):
        return OUTLINE
    return None


def stop_shade(u, v):
    if 0.24 <= u <= 0.76 and 0.24 <= v <= 0.76:
        return STOP_RED
    if 0.16 <= u <= 0.84 and 0.16 <= v <= 0.84:
        return OUTLINE
    return None


def rounded_square(u, v, margin, radius):
    # Distance test against a square with rounded corners.
    lo, hi = margin + radius, 1 - margin - radius
    dx = max(lo - u, 0, u - hi)
    dy = max(lo - v, 0, v - hi)
    return math.hypot(dx, dy) <= radius


Z_SHAPE = [(0.26, 0.22), (0.74, 0.22), (0.74, 0.34), (0.42, 0.66), (0.74, 0.66), (0.74, 0.78),
           (0.26, 0.78), (0.26, 0.66), (0.58, 0.34), (0.26, 0.34)]


def app_shade(u, v):
    # A white Z on a tile of the quiz colour, with a darker rim.
    if not rounded_square(u, v, 0.03, 0.16):
        return None
    if inside_polygon(u, v, Z_SHAPE):
        return WHITE
    if rounded_square(u, v, 0.09, 0.11):
        return ACCENT
    return tuple(c * 3 // 5 for c in ACCENT)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_cursor(os.path.join(out, "hand.cur"))
    write_icon(os.path.join(out, "play.ico"), play_shade)
    write_icon(os.path.join(out, "stop.ico"), stop_shade)
    write_icon(os.path.join(out, "zibel.ico"), app_shade)
    return 0


if __name__ == "__main__":
    sys.exit(main())
