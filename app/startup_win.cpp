/*
 * Carries the player from its shared objects to its last message and back down. The footer brush
 * and the quiz record come first because the main window's WM_CREATE and the header panel's
 * WM_INITDIALOG read them through globals while the windows are being made. The panes must exist
 * before showPlayer, which sizes them through their global handles. Shutdown runs after the loop
 * and deletes the record last.
 */
#include "app/startup_win.h"

#include "app/header_panel_win.h"
#include "app/main_window_win.h"
#include "board/board_dialog_win.h"
#include "media/media_runtime_win.h"

namespace {

constexpr int kMainWindowWidth = 930;
constexpr int kMainWindowHeight = 600;
constexpr int kBoardTemplate = 1001;
constexpr int kHeaderPanelTemplate = 1002;

}  // namespace

void createSharedObjects()
{
    footerBrush = CreateSolidBrush(kFooterColour);
    quizState = new QuizState;
}

HWND createMainWindow(HINSTANCE instance, const QuizState* state)
{
    // Without WS_VISIBLE the window stays hidden, so the centring move below is not seen.
    HWND window = CreateWindowExA(0, kMainWindowClass, state->title, WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, kMainWindowWidth, kMainWindowHeight,
                                  nullptr, nullptr, instance, nullptr);
    centreOnDesktop(window);
    return window;
}

void centreOnDesktop(HWND window)
{
    RECT desktop;
    RECT own;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window, &own);
    // Half the spare space goes on each side: on a 1920 x 1080 desktop a 930 x 600 window lands at
    // x = 495, y = 240.
    const int x = desktop.left + ((desktop.right - desktop.left) - (own.right - own.left)) / 2;
    const int y = desktop.top + ((desktop.bottom - desktop.top) - (own.bottom - own.top)) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void createPanes(HINSTANCE instance, HWND mainWindow, QuizState* state)
{
    headerPanelHandle = CreateDialogParamA(instance, MAKEINTRESOURCEA(kHeaderPanelTemplate),
                                           mainWindow, headerPanelProc, 0);
    ShowWindow(headerPanelHandle, SW_SHOWNORMAL);
    state->headerPanelWindow = headerPanelHandle;
    boardHandle = CreateDialogParamA(instance, MAKEINTRESOURCEA(kBoardTemplate), mainWindow,
                                     boardDialogProc, 0);
    state->boardWindow = boardHandle;
}

void showPlayer(HWND mainWindow)
{
    // The panes are placed before anything is seen; every later resize places them again.
    RECT client;
    GetClientRect(mainWindow, &client);
    layoutMainWindow(mainWindow, client.right, client.bottom);
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    ShowWindow(boardHandle, SW_SHOWNORMAL);
    SendMessageA(boardHandle, WM_VSCROLL, SB_TOP, 0);
}

int runMessageLoop()
{
    MSG message = {};
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        // GetMessageA returns -1 on failure, so its result is not a plain true or false; without
        // this test the loop would dispatch a message that was never filled in.
        if (got == -1)
            return 0;
        // A message the dialog code has handled must not be translated and dispatched a second
        // time.
        if (boardHandle != nullptr && IsDialogMessageA(boardHandle, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void shutdownPlayer(HWND mainWindow)
{
    // Destroying the panel makes its procedure free its own brush, link font and state, and that
    // procedure still reads quizState.
    DestroyWindow(headerPanelHandle);
    headerPanelHandle = nullptr;
    releaseMediaRuntime(mainWindow);
    DeleteObject(footerBrush);
    footerBrush = nullptr;
    if (quizState != nullptr) {
        delete quizState;
        quizState = nullptr;
    }
}
