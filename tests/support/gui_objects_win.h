// How many GDI and USER objects the test process holds, to show that repeated work leaks none.
//
// GetGuiResources gives both where the system implements it. Wine does not (it returns 0 with
// ERROR_CALL_NOT_IMPLEMENTED); there the GDI objects are counted by asking GetObjectType of every
// 16-bit handle index, which Wine matches against its live handle table, and the USER objects by
// counting the windows of this thread, its top-level windows and all their descendants.
#pragma once

#include <windows.h>

struct GuiObjectCounts {
    DWORD gdi;
    DWORD user;
};

inline BOOL CALLBACK countWindow(HWND window, LPARAM counter)
{
    ++*reinterpret_cast<DWORD*>(counter);
    EnumChildWindows(
        window,
        [](HWND, LPARAM c) -> BOOL {
            ++*reinterpret_cast<DWORD*>(c);
            return TRUE;
        },
        counter);
    return TRUE;
}

inline GuiObjectCounts guiObjectCounts()
{
    GuiObjectCounts counts = {GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                              GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)};
    if (counts.gdi != 0 || counts.user != 0)
        return counts;
    for (UINT_PTR index = 1; index <= 0xFFFF; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0)
            ++counts.gdi;
    EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&counts.user));
    return counts;
}
