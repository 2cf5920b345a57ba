// Checks shared by the in-process main window tests and the real player's.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

// The main window is 930 x 600 and centred on the desktop (divisions truncating).
inline void expectCentredMainWindow(HWND window)
{
    RECT desktop, own;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window, &own);
    EXPECT_EQ(own.right - own.left, 930);
    EXPECT_EQ(own.bottom - own.top, 600);
    EXPECT_EQ(own.left, desktop.left + (desktop.right - desktop.left - 930) / 2);
    EXPECT_EQ(own.top, desktop.top + (desktop.bottom - desktop.top - 600) / 2);
}
