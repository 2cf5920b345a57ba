"""Checks quiz executables written by `zibel build` with an independent reader, pefile.

usage: quiz_pefile_check.py WINE_RUN ZIBEL_EXE PLAYER_EXE EXAMPLE_TOML

Builds the example text quiz and a small picture quiz (media made here) with the Windows tool under
Wine, then reads each output with pefile: the player's own resources must still be there, the quiz
must be in "PATCH" 104 and 105, BMP pictures in "IMG" with exchanged nibbles, PNG pictures raw under
RT_RCDATA, and the headers and checksum must be valid. The player itself must carry no debug
sections. A quiz holds one resource section, where the player had its own, with .reloc moved
behind it, so the text quiz is at most the player's size plus 8 KB.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

import pefile

wine_run, zibel, player, example = sys.argv[1:5]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def resources(path):
    pe = pefile.PE(path)
    found = {}
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        type_key = str(type_entry.name) if type_entry.name is not None else type_entry.id
        for name_entry in type_entry.directory.entries:
            name_key = str(name_entry.name) if name_entry.name is not None else name_entry.id
            for lang in name_entry.directory.entries:
                data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
                found[(type_key, name_key)] = data
    if pe.OPTIONAL_HEADER.CheckSum != pe.generate_checksum():
        fail("%s: checksum 0x%x, want 0x%x" % (path, pe.OPTIONAL_HEADER.CheckSum,
                                               pe.generate_checksum()))
    return found


def section_names(pe):
    return [s.Name.rstrip(b"\0").decode("latin-1") for s in pe.sections]


def check_layout(path):
    """One .rsrc, where the player had its own, and .reloc still last; every other section kept."""
    pe, original = pefile.PE(path), pefile.PE(player)
    names = section_names(pe)
    if names != section_names(original) or names.count(".rsrc") != 1 or names[-1] != ".reloc":
        fail("%s: sections %s, want the player's %s" % (path, names, section_names(original)))
    else:
        for name, s, o in zip(names, pe.sections, original.sections):
            if name not in (".rsrc", ".reloc") and s.get_data() != o.get_data():
                fail("%s: section %s differs from the player's" % (path, name))
        if pe.sections[-1].get_data() != original.sections[-1].get_data():
            fail("%s: .reloc was not moved as it was" % path)
    for w in pe.get_warnings():
        fail("%s: pefile warns: %s" % (path, w))


def build(source, output):
    result = subprocess.run(["bash", wine_run, zibel, "build", source, "-o", output,
                             "--player", player], capture_output=True, text=True)
    if result.returncode != 0 or not os.path.exists(output):
        fail("zibel build %s: status %d\n%s%s" % (source, result.returncode, result.stdout,
                                                  result.stderr))
        return False
    return True


def png_file():
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b"".join(b"\x00" + b"\xff\x00\x00" * 2 for _ in range(2))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def bmp_file():
    pixels = b"\x00\x00\xff\x00" * 4  # 2 x 2, 32 bits, red
    header = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + 40) + header + pixels


def swapped(data):
    return bytes(((b << 4) | (b >> 4)) & 0xFF for b in data)


player_resources = resources(player)

# The player ships stripped, since every quiz is a copy of it: mingw's debug sections are named
# .debug_* or, past eight characters, /N into the string table.
debug_sections = [s.Name.rstrip(b"\0").decode("latin-1") for s in pefile.PE(player).sections
                  if s.Name.startswith((b".debug", b"/"))]
if debug_sections:
    fail("the player carries debug sections: %s" % ", ".join(debug_sections))

with tempfile.TemporaryDirectory(dir=".") as work:
    text_exe = os.path.join(work, "capitales.exe")
    if build(example, text_exe):
        found = resources(text_exe)
        check_layout(text_exe)
        limit = os.path.getsize(player) + 8192
        if os.path.getsize(text_exe) > limit:
            fail("the text quiz has %d bytes, more than the player's size plus 8 KB (%d)"
                 % (os.path.getsize(text_exe), limit))
        for key in player_resources:
            if key not in found or found[key] != player_resources[key]:
                fail("the player's resource %s is missing or changed" % (key,))
        for key in (("PATCH", 104), ("PATCH", 105)):
            if not found.get(key):
                fail("no %s resource in the text quiz" % (key,))
        if any(k[0] == "IMG" for k in found):
            fail("a text quiz carries \"IMG\" resources")

    with open(os.path.join(work, "q1.bmp"), "wb") as f:
        f.write(bmp_file())
    with open(os.path.join(work, "a1.png"), "wb") as f:
        f.write(png_file())
    with open(os.path.join(work, "quiz.toml"), "w", encoding="utf-8") as f:
        f.write('title = "Images"\nkind = "picture"\nhint_mode = "answer-picture"\n'
                'rewards = ["un"]\n[[question]]\nanswer = "rouge"\nhint = ""\n'
                'picture = "q1.bmp"\nanswer_picture = "a1.png"\n')
    picture_exe = os.path.join(work, "images.exe")
    if build(os.path.join(work, "quiz.toml"), picture_exe):
        found = resources(picture_exe)
        check_layout(picture_exe)
        if found.get(("IMG", 401)) != swapped(bmp_file()):
            fail("IMG 401 is not the BMP with exchanged nibbles")
        if found.get((pefile.RESOURCE_TYPE["RT_RCDATA"], 10401)) != png_file():
            fail("RT_RCDATA 10401 is not the PNG as it is")
        if ("IMG", 10401) in found:
            fail("the PNG answer picture is also stored as IMG 10401")

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("pefile sees every resource zibel build wrote")
