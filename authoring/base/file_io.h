// Whole-file reading, all-or-nothing writing and raw standard output for the authoring tool.
#pragma once

#include <string>
#include <vector>

// Reads the file at path into bytes. On failure bytes is left empty and error holds a sentence
// that names the file and the reason.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error);

// Writes to a temporary file beside the target, then renames it over the target, so the output
// appears whole or not at all; on failure nothing is left behind and the target, if it existed,
// is unchanged. An existing target keeps its permission bits.
bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string& error);

// Writes bytes to standard output exactly as they are (on Windows the stream is switched to
// binary first, so that no byte 10 gains a 13 before it) and flushes it; false when that fails.
bool writeStandardOutput(const std::vector<unsigned char>& bytes);
