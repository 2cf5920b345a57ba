/*
 * Converts in two calls each way: the first, given no buffer, returns the length needed, and the
 * second fills a string of that size.
 */
#include "authoring/base/wide_path_win.h"

#include <windows.h>

std::wstring widePath(const std::string& utf8)
{
    if (utf8.empty())
        return std::wstring();
    // The flag makes malformed bytes fail here rather than turn into replacement characters.
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
    // Not empty as a string, but c_str() shows the file functions an empty name, which they
    // refuse.
    if (size <= 0)
        return std::wstring(1, L'\0');
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        &wide[0], size);
    return wide;
}

std::string utf8Path(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], size,
                            nullptr, nullptr);
    return utf8;
}
