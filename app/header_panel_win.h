#pragma once
#include <windows.h>

// Dialog procedure of the header panel (template 1002).
INT_PTR CALLBACK headerPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
