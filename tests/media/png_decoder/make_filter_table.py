#!/usr/bin/env python3
"""Prints the golden table of png_filter_test.cpp.

Each case is a picture 3 pixels wide and 2 rows high whose two rows carry the same filter type.
The filtered bytes are drawn at random; the picture they stand for is worked out with the
reconstruction functions of the PNG standard (ISO/IEC 15948, section 9), and the expected DIB
rows from it as the player's conversion table says: 16-bit samples cut to their high byte, alpha
of grey pictures dropped, RGB stored as B, G, R and RGBA as B, G, R, A."""
import random
import sys

WIDTH, HEIGHT = 3, 2
# name, colour type, bit depth, bytes per pixel, the PNG bytes of a pixel that make a DIB pixel.
# These are the decoder's seven layouts: grey 8 stands for every one-byte pixel (grey and palette
# of any depth, whose filters see whole bytes) and grey 16 for grey alpha 8 as well.
LAYOUTS = [
    ("grey 8", 0, 8, 1, [0]),
    ("grey 16", 0, 16, 2, [0]),
    ("grey alpha 16", 4, 16, 4, [0]),
    ("rgb 8", 2, 8, 3, [2, 1, 0]),
    ("rgb 16", 2, 16, 6, [4, 2, 0]),
    ("rgba 8", 6, 8, 4, [2, 1, 0, 3]),
    ("rgba 16", 6, 16, 8, [4, 2, 0, 6]),
]
FILTERS = ["kNone", "kSub", "kUp", "kAverage", "kPaeth"]


def paeth(a, b, c):
    """The predictor, and which way it went: a tie only counts where the two differ."""
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a, "tie ac" if pa == pc and a != c else "a"
    if pb <= pc:
        return b, "tie bc" if pb == pc and b != c else "b"
    return c, "c"


def reconstruct(filter_type, rows, bpp, seen, kept):
    out = []
    prior = [0] * len(rows[0])
    for filt in rows:
        recon = []
        for i, x in enumerate(filt):
            a = recon[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            if filter_type == 0:
                r = x
            elif filter_type == 1:
                r = x + a
            elif filter_type == 2:
                r = x + b
            elif filter_type == 3:
                if i % bpp in kept and a + b > 255:
                    seen.add("average above 255")
                r = x + (a + b) // 2
            else:
                pred, which = paeth(a, b, c)
                if i % bpp in kept and filt is not rows[0] and i >= bpp:
                    seen.add(which)
                r = x + pred
            recon.append(r % 256)
        out.append(recon)
        prior = recon
    return out


def table(seed):
    rng = random.Random(seed)
    seen = set()
    cases = []
    for name, colour, depth, bpp, lanes in LAYOUTS:
        for f, fname in enumerate(FILTERS):
            rows = [[rng.randrange(256) for _ in range(WIDTH * bpp)] for _ in range(HEIGHT)]
            recon = reconstruct(f, rows, bpp, seen, lanes)
            dib = [[r[x * bpp + k] for x in range(WIDTH) for k in lanes] for r in recon]
            cases.append((name, colour, depth, fname, rows, dib, bpp, len(lanes)))
    return cases, seen


def hexrow(row, group):
    return " ".join("".join("%02x" % v for v in row[i:i + group]) for i in range(0, len(row), group))


def main():
    # The first seed whose table makes the Paeth predictor pick each of its three neighbours and
    # break both ties that matter (a tie of a and b alone never decides: then c is nearer), and
    # makes Average sum past 8 bits, in bytes that reach the DIB.
    want = {"a", "b", "c", "tie ac", "tie bc", "average above 255"}
    seed = 0
    while True:
        cases, seen = table(seed)
        if seen >= want:
            break
        seed += 1
    print("// seed %d" % seed, file=sys.stderr)
    for name, colour, depth, fname, rows, dib, bpp, dibBytes in cases:
        print('        {"%s", %d, %d, %s,' % (name, colour, depth, fname))
        line = '         {"%s", "%s"},' % (hexrow(rows[0], bpp), hexrow(rows[1], bpp))
        if len(line) > 100:
            line = '         {"%s",\n          "%s"},' % (hexrow(rows[0], bpp), hexrow(rows[1], bpp))
        print(line)
        print('         {"%s", "%s"}},' % (hexrow(dib[0], dibBytes), hexrow(dib[1], dibBytes)))


main()
