#include "board/board_dialog_win.h"

// Call site for the board; until it is built the board is an empty dialog.
INT_PTR CALLBACK boardDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}
