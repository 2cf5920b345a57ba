// The tool's paths are UTF-8 everywhere. On Windows these turn them into the UTF-16 that the wide
// file functions take, and back: the one place where the tool converts a path.
#pragma once

#include <string>

// Bytes that are not UTF-8 give a name that no file has.
std::wstring widePath(const std::string& utf8);
std::string utf8Path(const std::wstring& wide);
