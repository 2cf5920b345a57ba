// Whole-file reading and all-or-nothing writing for the authoring tool.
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
