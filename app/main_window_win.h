// The player's top-level window: the class "Zibel", its procedure, and the process-wide handles
// of what it lays out.
#pragma once

#include <windows.h>

#include "board/board_scroll_win.h"

constexpr char kMainWindowClass[] = "Zibel";
constexpr int kFooterLabelId = 8000;
constexpr COLORREF kFooterColour = RGB(212, 208, 200);

// The two panes laid out by the main window, also stored in the quiz record; and the brush behind
// the footer label, made at startup and deleted at shutdown.
extern HWND boardHandle;
extern HWND headerPanelHandle;
extern HBRUSH footerBrush;

// Private scroll requests understood by the board (WM_VSCROLL wParam).
constexpr WPARAM kScrollDownRequest = kScrollWheelDown;
constexpr WPARAM kScrollUpRequest = kScrollWheelUp;

// Registers the class "Zibel" for the module. On failure it tells the user in a message box and
// returns false; the program then ends.
bool registerMainWindowClass(HINSTANCE instance);

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A visible child "Static" in the default GUI font.
HWND createLabel(HWND parent, const char* text, int x, int y, int width, int height, int id);

// One wheel notch up asks the board to scroll up, one notch down to scroll down; any other
// distance (several notches at once, fine-grained wheels) does nothing.
void forwardWheelToBoard(HWND board, WPARAM wParam);

// Places the panes and the footer label for a client area of width x height pixels.
void layoutMainWindow(HWND window, int width, int height);
