#include "app/header_panel_win.h"

// Call site for the header panel; until it is built the panel is an empty dialog.
INT_PTR CALLBACK headerPanelProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}
