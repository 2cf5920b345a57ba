#!/usr/bin/env python3
"""Makes the pictures that the picture loader tests carry as resources.

usage: make_test_pictures.py OUT_DIR

BMP, JPEG and GIF pictures come from ImageMagick and are stored as "IMG" resources do, with the
two halves of every byte exchanged (*.img). PNG pictures are raw bytes, some deliberately broken.
"""
import os
import struct
import subprocess
import sys
import zlib


def magick(args, path):
    subprocess.run(["convert", *args, path], check=True)


def exchanged(data):
    return bytes(((b << 4) | (b >> 4)) & 0xFF for b in data)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, color_type, rows, filter_type=0):
    ihdr = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    raw = b"".join(bytes([filter_type]) + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    tmp = os.path.join(out, "tmp")
    os.makedirs(tmp, exist_ok=True)
    sources = {
        "wide.img": (["-size", "520x130", "gradient:red-blue", "-type", "TrueColor"], "BMP3:" + tmp + "/wide.bmp"),
        "small.img": (["-size", "130x65", "gradient:yellow-green", "-quality", "95"], tmp + "/small.jpg"),
        "box.img": (["-size", "260x260", "xc:#208040"], tmp + "/box.gif"),
        # Blue 0xA5 is stored as 0x5A: the pixel only comes out right if the bytes are restored.
        "colour.img": (["-size", "4x4", "xc:#FF00A5", "-type", "TrueColor"], "BMP3:" + tmp + "/colour.bmp"),
        # OLE reads an icon as an icon picture, whose handle CopyImage cannot copy as a bitmap.
        "icon.img": (["-size", "16x16", "xc:#102030"], tmp + "/icon.ico"),
    }
    for name, (args, path) in sources.items():
        magick(args, path)
        with open(path.split(":", 1)[-1], "rb") as f:
            data = f.read()
        with open(os.path.join(out, name), "wb") as f:
            f.write(exchanged(data))
    with open(os.path.join(out, "garbage.img"), "wb") as f:
        f.write(exchanged(b"not a picture at all" * 8))

    wide_rows = [b"".join(bytes((x * 255 // 519, y, 128)) for x in range(520)) for y in range(130)]
    wide = png(520, 130, 2, wide_rows)
    files = {
        "wide.png": wide,
        "short.bin": wide[:15],
        # The image data stops half way.
        "broken.png": wide[:33] + chunk(b"IDAT", zlib.compress(b"\0" * 100)) + chunk(b"IEND", b""),
        "badfilter.png": png(2, 2, 2, [b"\1\2\3\4\5\6"] * 2, filter_type=5),
        "empty.bin": b"",
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
