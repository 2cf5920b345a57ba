#pragma once
#include <windows.h>

// Dialog procedure of the board (template 1001).
INT_PTR CALLBACK boardDialogProc(HWND board, UINT message, WPARAM wParam, LPARAM lParam);
