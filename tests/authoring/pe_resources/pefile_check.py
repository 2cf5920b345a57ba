"""Checks executables written by `zibel set-resource` with an independent reader, pefile.

usage: pefile_check.py ZIBEL CHECKER_EXE BARE_EXE

For each input executable a series of set-resource commands is applied to a copy. After each one,
pefile must see exactly the expected resource tree (types, names, languages, sizes, bytes) in the
order Windows searches it, valid headers and checksum, and every original section unchanged;
get-resource must print the same bytes.
"""
import os
import shutil
import subprocess
import sys

import pefile

zibel, fixtures = sys.argv[1], sys.argv[2:]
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


for fixture in fixtures:
    label = os.path.basename(fixture)
    work = "pefile-" + label
    shutil.copyfile(fixture, work)
    original = pefile.PE(fixture)
    expected, _ = tree(original)
    original_sections = [(s.Name, s.get_data()) for s in original.sections]
    original.close()

    # (type, name, bytes, language or None)
    steps = [
        ("PATCH", 104, b"\x01" * 30000, None),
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
    sections_after_first = None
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
        last = pe.sections[-1]
        rdir = oh.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]]
        if rdir.VirtualAddress != last.VirtualAddress or rdir.Size != last.Misc_VirtualSize:
            fail("%s: the resource directory does not point at the new section" % where)
        if last.Characteristics != 0x40000040:
            fail("%s: the resource section is not read-only initialised data" % where)
        for (name, data_before), s in zip(original_sections, pe.sections):
            if s.Name != name or s.get_data() != data_before:
                fail("%s: section %r changed" % (where, name))
        if sections_after_first is None:
            sections_after_first = len(pe.sections)
            if sections_after_first != len(original_sections) + 1:
                fail("%s: %d sections, want %d" % (where, sections_after_first, len(original_sections) + 1))
        elif len(pe.sections) != sections_after_first:
            fail("%s: sections pile up: %d, want %d" % (where, len(pe.sections), sections_after_first))
        pe.close()

        got = run(["get-resource", work, name_arg(rtype), name_arg(rname)]
                  + (["--language", str(language)] if language is not None else []))
        if got.returncode != 0 or got.stdout != data:
            fail("%s: get-resource printed %d bytes (status %d), want %d"
                 % (where, len(got.stdout), got.returncode, len(data)))
    os.remove(work)

print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
