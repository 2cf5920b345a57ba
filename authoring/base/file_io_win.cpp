// The Windows half of the tool's file handling, and every Win32 file call it makes: opening for
// reading, binary standard output, and all-or-nothing writing through a temporary file beside
// the target and MoveFileEx; every path goes through the wide functions.
#include "authoring/base/file_io.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "authoring/base/file_io_system.h"
#include "authoring/base/wide_path_win.h"

std::FILE* openForReading(const std::string& path)
{
    return _wfopen(widePath(path).c_str(), L"rb");
}

void binaryStandardOutput()
{
    _setmode(_fileno(stdout), _O_BINARY);
}

bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string& error)
{
    const std::wstring target = widePath(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, the folder bit too, so it is ruled out first;
    // otherwise a target that does not exist yet would pass for a folder.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "Cannot write '" + path + "': it is a folder.";
        return false;
    }
    wchar_t temporary[MAX_PATH];
    // Given 0 as its number, GetTempFileNameW picks an unused name and creates the empty file, so
    // the failures after the file is opened have to delete it.
    if (GetTempFileNameW(widePath(folderOfPath(path, "/\\:")).c_str(), L"zib", 0, temporary) == 0) {
        error = "Cannot write '" + path + "': no temporary file can be made in its folder.";
        return false;
    }
    HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        // WriteFile counts in 32 bits, so the bytes go in parts of at most 1 << 24 (16 MiB): 40
        // MiB is written as 16, 16 and 8.
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD written = 0;
        ok = WriteFile(file, bytes.data() + done, part, &written, nullptr) && written == part;
        done += written;
    }
    if (file != INVALID_HANDLE_VALUE) {
        // The calls stand to the left of && so that they run even after a failed write; ok still
        // stays false.
        ok = FlushFileBuffers(file) && ok;
        ok = CloseHandle(file) && ok;
    }
    if (!ok) {
        DeleteFileW(temporary);
        error =
            "Cannot write '" + path + "': writing its temporary copy failed (is the disk full?).";
        return false;
    }
    // The handle has to be closed by now: it was opened without sharing, which would block the
    // move.
    if (!MoveFileExW(temporary, target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary);
        error =
            "Cannot write '" + path + "': it cannot be replaced (is it open in another program?).";
        return false;
    }
    return true;
}
