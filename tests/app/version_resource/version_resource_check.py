"""Reads the version resources of the player and of zibel.exe back with pefile.

usage: version_resource_check.py VERSION PLAYER_EXE ZIBEL_EXE

Each must carry the product name and the project's version, in the strings Windows shows in the
file's properties and in the fixed numbers it compares, its own file name, and the application's
icon "A", which the shell shows for the file.
"""
import os
import sys

import pefile

version, *programs = sys.argv[1:]
numbers = [int(n) for n in version.split(".")] + [0]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def strings(pe):
    found = {}
    for info in getattr(pe, "FileInfo", [[]])[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                found.update({k.decode(): v.decode("cp1252") for k, v in table.entries.items()})
    return found


def icon_groups(pe):
    pe.parse_data_directories([pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == pefile.RESOURCE_TYPE["RT_GROUP_ICON"]:
            return [str(e.name) if e.name else e.id for e in entry.directory.entries]
    return []


for path in programs:
    name = os.path.basename(path)
    pe = pefile.PE(path)
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        fail(f"{name}: no version resource")
        continue
    values = strings(pe)
    for key, expected in [("ProductName", "Zibel"), ("ProductVersion", version),
                          ("FileVersion", version), ("OriginalFilename", name)]:
        if values.get(key) != expected:
            fail(f"{name}: {key} is {values.get(key)!r}, not {expected!r}")
    if not values.get("FileDescription"):
        fail(f"{name}: no FileDescription")
    fixed = pe.VS_FIXEDFILEINFO[0]
    for what, ms, ls in [("file", fixed.FileVersionMS, fixed.FileVersionLS),
                         ("product", fixed.ProductVersionMS, fixed.ProductVersionLS)]:
        got = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
        if got != numbers:
            fail(f"{name}: fixed {what} version {got}, not {numbers}")
    if "A" not in icon_groups(pe):
        fail(f"{name}: no application icon A among {icon_groups(pe)}")
    print(f"{name}: {values.get('ProductName')} {values.get('ProductVersion')},"
          f" {values.get('FileDescription')}")

sys.exit(1 if failures else 0)
