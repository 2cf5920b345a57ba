#!/usr/bin/env python3
"""Makes the question and answer pictures that the grid tests carry as resources.

usage: make_grid_pictures.py OUT_DIR

Wide pictures are 260 x 195 and tall ones 195 x 260, so that a 260 x 260 box keeps their size.
BMP and JPEG files (made with ImageMagick) are stored as "IMG" resources keep them, with the two
halves of every byte exchanged (*.img); PNG files are raw bytes. garbage.img decodes to nothing.
"""
import os
import struct
import subprocess
import sys
import zlib


def exchanged(data):
    return bytes(((b << 4) | (b >> 4)) & 0xFF for b in data)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, pixel):
    rows = [b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height)]
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def magick(args, path):
    subprocess.run(["convert", *args, path], check=True)
    with open(path.split(":", 1)[-1], "rb") as f:
        return f.read()


def main():
    out = sys.argv[1]
    tmp = os.path.join(out, "tmp")
    os.makedirs(tmp, exist_ok=True)
    stored = {
        "wide_bmp.img": (["-size", "260x195", "gradient:#3070c0-#c0e0ff", "-type", "TrueColor"], "BMP3:wide.bmp"),
        "wide_jpg.img": (["-size", "260x195", "-seed", "7", "plasma:#40a040-#f0f080", "-quality", "90"], "wide.jpg"),
        "tall_bmp.img": (["-size", "195x260", "gradient:#c03030-#ffd0a0", "-type", "TrueColor"], "BMP3:tall.bmp"),
        "tall_jpg.img": (["-size", "195x260", "-seed", "8", "plasma:#8040c0-#e0c0ff", "-quality", "90"], "tall.jpg"),
        # An answer picture that differs in shape from every question picture.
        "square_bmp.img": (["-size", "100x100", "xc:#f0c020", "-type", "TrueColor"], "BMP3:square.bmp"),
    }
    for name, (args, target) in stored.items():
        prefix, _, file = target.rpartition(":")
        path = (prefix + ":" if prefix else "") + os.path.join(tmp, file)
        with open(os.path.join(out, name), "wb") as f:
            f.write(exchanged(magick(args, path)))
    with open(os.path.join(out, "garbage.img"), "wb") as f:
        f.write(exchanged(b"no picture in here " * 16))
    with open(os.path.join(out, "wide.png"), "wb") as f:
        f.write(png(260, 195, lambda x, y: (230 - y // 2, 120 + x // 4, 60)))
    with open(os.path.join(out, "tall.png"), "wb") as f:
        f.write(png(195, 260, lambda x, y: (60, 200 - y // 2, 120 + x // 2)))


if __name__ == "__main__":
    main()
