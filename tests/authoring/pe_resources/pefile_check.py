"""Checks executables written by `zibel set-resource` with an independent reader, pefile.

usage: pefile_check.py ZIBEL LAYOUT EXE [LAYOUT EXE...]

For each input executable a series of set-resource commands is applied to a copy. After each one,
pefile must see exactly the expected resource tree (types, names, languages, sizes, bytes) in the
order Windows searches it, valid headers and checksum, and every other section unchanged;
get-resource must print the same bytes. LAYOUT says where the tree must be: "in-place" for an
image that ends with .rsrc and .reloc (or .reloc alone), whose resource section is rebuilt where it
was, with .reloc moved behind it; "appended" for any other, which gets a resource section of its
own at the end.
"""
import os
import shutil
import subprocess
import sys

import pefile

zibel = sys.argv[1]
fixtures = list(zip(sys.argv[2::2], sys.argv[3::2]))
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def key_of(entry):
    return str(entry.name) if entry.name is not None else entry.id


def tree(pe):
    """{(type, name, language): bytes} and a list of ordering problems."""
    found, problems = {}, []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found, problems

    def check_order(entries, where):
        keys = [key_of(e) for e in entries]
        named = [k for k in keys if isinstance(k, str)]
        ids = [k for k in keys if isinstance(k, int)]
        if keys != named + ids:
            problems.append("%s: names do not come before numbers: %r" % (where, keys))
        if named != sorted(named) or ids != sorted(ids):
            problems.append("%s: entries are not sorted: %r" % (where, keys))

    check_order(pe.DIRECTORY_ENTRY_RESOURCE.entries, "root")
    for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        check_order(t.directory.entries, "type %r" % key_of(t))
        for n in t.directory.entries:
            check_order(n.directory.entries, "name %r" % key_of(n))
            for lang in n.directory.entries:
                d = lang.data.struct
                found[(key_of(t), key_of(n), lang.id)] = pe.get_data(d.OffsetToData, d.Size)
    return found, problems


def run(args, **kw):
    return subprocess.run([zibel] + args, capture_output=True, **kw)


def name_arg(k):
    return str(k)


def section_name(s):
    return s.Name.rstrip(b"\0").decode("latin-1")


def relocations(pe):
    """Every base relocation as (target RVA, type), as the loader would apply them."""
    return [(r.rva, r.type) for block in getattr(pe, "DIRECTORY_ENTRY_BASERELOC", [])
            for r in block.entries]


for layout, fixture in fixtures:
    label = os.path.basename(fixture)
    work = "pefile-" + label
    shutil.copyfile(fixture, work)
    original = pefile.PE(fixture)
    expected, _ = tree(original)
    original_sections = [(section_name(s), s.get_data()) for s in original.sections]
    original_relocations = original.OPTIONAL_HEADER.DATA_DIRECTORY[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]].Size
    original_patches = relocations(original)
    original.close()
    if layout == "in-place":
        # Every section but the resources, in the order the linker left them, .reloc last.
        kept = [s for s in original_sections if s[0] != ".rsrc"]
        if kept[-1][0] != ".reloc":
            fail("%s: the fixture does not end with .reloc" % label)
        want_count = len(kept) + 1
    else:
        kept = original_sections
        want_count = len(original_sections) + 1

    # (type, name, bytes, language or None)
    steps = [
        ("PATCH", 104, bytes(i * 7 % 251 for i in range(30000)), None),
        ("PATCH", 105, b"codes\r\n", None),
        ("IMG", 401, bytes(range(256)) * 3, None),
        ("IMG", 10401, b"", None),
        (10, 401, b"\x89PNG\r\n\x1a\n", None),
        (10, "ZULU", b"z", None),
        (10, "ALPHA", b"a", None),
        (10, "ALPH", b"prefix", None),
        ("CHECK", 1, b"fr", 0x40C),
        ("CHECK", 1, b"en", 0x409),
        ("PATCH", 104, b"smaller now", None),
        (10, 1, b"only one language left", None),
    ]
    for step, (rtype, rname, data, language) in enumerate(steps, 1):
        where = "%s step %d (%r %r)" % (label, step, rtype, rname)
        payload = "payload.bin"
        with open(payload, "wb") as f:
            f.write(data)
        args = ["set-resource", work, name_arg(rtype), name_arg(rname), payload]
        if language is not None:
            args += ["--language", str(language)]
        r = run(args)
        if r.returncode != 0:
            fail("%s: set-resource failed: %s" % (where, r.stderr.decode()))
            break

        if language is None:
            same = [k for k in expected if k[0] == rtype and k[1] == rname]
            keep = same[0][2] if same else 0
            for k in same:
                del expected[k]
            expected[(rtype, rname, keep)] = data
        else:
            expected[(rtype, rname, language)] = data

        pe = pefile.PE(work)
        have, problems = tree(pe)
        for p in problems:
            fail("%s: %s" % (where, p))
        if set(have) != set(expected):
            fail("%s: tree has %r, want %r" % (where, sorted(map(str, have)), sorted(map(str, expected))))
        for k in set(have) & set(expected):
            if have[k] != expected[k]:
                fail("%s: bytes of %r differ (%d bytes, want %d)" % (where, k, len(have[k]), len(expected[k])))
        for w in pe.get_warnings():
            fail("%s: pefile warns: %s" % (where, w))
        if not pe.verify_checksum():
            fail("%s: checksum 0x%08X is wrong" % (where, pe.OPTIONAL_HEADER.CheckSum))

        oh = pe.OPTIONAL_HEADER
        align = oh.SectionAlignment
        end = max(s.VirtualAddress + (s.Misc_VirtualSize or s.SizeOfRawData) for s in pe.sections)
        if oh.SizeOfImage != (end + align - 1) // align * align:
            fail("%s: SizeOfImage 0x%X, want 0x%X" % (where, oh.SizeOfImage, (end + align - 1) // align * align))
        # The loader wants sections back to back in the image.
        for before, after in zip(pe.sections, pe.sections[1:]):
            span = before.Misc_VirtualSize or before.SizeOfRawData
            if after.VirtualAddress != before.VirtualAddress + (span + align - 1) // align * align:
                fail("%s: section %r does not follow %r directly" % (where, after.Name, before.Name))
        size = os.path.getsize(work)
        for s in pe.sections:
            if s.PointerToRawData + s.SizeOfRawData > size:
                fail("%s: section %r runs past the end of the file" % (where, s.Name))
        rdir = oh.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]]
        resource_sections = [s for s in pe.sections if section_name(s) == ".rsrc"]
        current = resource_sections[-1] if resource_sections else None
        if current is None or (rdir.VirtualAddress, rdir.Size) != (current.VirtualAddress,
                                                                    current.Misc_VirtualSize):
            fail("%s: the resource directory does not point at the last .rsrc section" % where)
        elif current.Characteristics != 0x40000040:
            fail("%s: the resource section is not read-only initialised data" % where)
        others = [(section_name(s), s.get_data()) for s in pe.sections if s is not current]
        if layout == "in-place":
            if len(resource_sections) != 1:
                fail("%s: %d .rsrc sections, want one" % (where, len(resource_sections)))
            if section_name(pe.sections[-1]) != ".reloc":
                fail("%s: the last section is %r, want .reloc" % (where, pe.sections[-1].Name))
            bdir = oh.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
            if (bdir.VirtualAddress, bdir.Size) != (pe.sections[-1].VirtualAddress,
                                                    original_relocations):
                fail("%s: the relocation directory does not point at the moved .reloc" % where)
        elif pe.sections[-1] is not current:
            fail("%s: the resources are not in the last section" % where)
        if others != kept:
            fail("%s: other sections changed: %r, want %r"
                 % (where, [n for n, _ in others], [n for n, _ in kept]))
        if relocations(pe) != original_patches:
            fail("%s: the base relocations patch other addresses than before" % where)
        if len(pe.sections) != want_count:
            fail("%s: %d sections, want %d" % (where, len(pe.sections), want_count))
        pe.close()

        got = run(["get-resource", work, name_arg(rtype), name_arg(rname)]
                  + (["--language", str(language)] if language is not None else []))
        if got.returncode != 0 or got.stdout != data:
            fail("%s: get-resource printed %d bytes (status %d), want %d"
                 % (where, len(got.stdout), got.returncode, len(data)))
    os.remove(work)

print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
