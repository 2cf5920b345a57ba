#!/usr/bin/env python3
"""Fails when the executable named as the argument imports GDI32 or USER32: the authoring tool
reads and verifies quizzes with the record, and must create no fonts, brushes or windows."""
import sys

import pefile

pe = pefile.PE(sys.argv[1], fast_load=True)
pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
imported = [entry.dll.decode("ascii").lower() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]
found = [name for name in imported if name in ("gdi32.dll", "user32.dll")]
if found:
    print(f"{sys.argv[1]} imports {', '.join(found)}; it imports {', '.join(imported)}")
    sys.exit(1)
print(f"{sys.argv[1]} imports {', '.join(imported)}")
