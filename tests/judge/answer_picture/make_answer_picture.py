"""Writes the answer picture of the judge's tests: a 130 x 65 BMP of one colour, stored as the
player keeps pictures, with the two nibbles of every byte exchanged."""
import struct
import sys
from pathlib import Path

width, height = 130, 65
row = bytes([40, 160, 220]) * width          # blue, green, red
row += b"\0" * ((4 - len(row) % 4) % 4)
pixels = row * height
header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
bmp = b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
bmp += header + pixels
out = Path(sys.argv[1])
out.parent.mkdir(parents=True, exist_ok=True)
out.write_bytes(bytes(((b << 4) | (b >> 4)) & 0xFF for b in bmp))
