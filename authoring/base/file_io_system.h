// What the portable file code and its POSIX and Windows halves (file_io_posix.cpp, file_io_win.cpp)
// share; the build compiles one half.
#pragma once

#include <cstdio>
#include <string>

// strerror's text for err, starting in lower case to follow "Cannot ...: ".
std::string errorReason(int err);

// The folder that holds path, for a file made beside it: "." when the path names no folder, "/"
// for a file at the root, and "C:." for a bare drive. separators are the characters that end a
// folder name ("/" on POSIX, "/\\:" on Windows).
std::string folderOfPath(const std::string& path, const char* separators);

// Opens path for reading in binary mode, or returns null with errno set.
std::FILE* openForReading(const std::string& path);

// Makes standard output take bytes as they are: on Windows it starts in text mode.
void binaryStandardOutput();
