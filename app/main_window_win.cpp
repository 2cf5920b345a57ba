#include "app/main_window_win.h"

#include "board/board_scroll_win.h"
#include "board/progress_file_win.h"
#include "content/quiz_state.h"

HWND boardHandle = nullptr;
HWND headerPanelHandle = nullptr;
HBRUSH footerBrush = nullptr;

namespace {

constexpr int kPaneLeft = 5;
constexpr int kHeaderTop = 2;
constexpr int kHeaderHeight = 49;
constexpr int kBoardTop = 50;
constexpr int kPaneWidthMargin = 11;    // 5 on the left, 6 on the right
constexpr int kBoardHeightMargin = 68;  // header above, footer line below

// The close button and WM_DESTROY both end the run: the board goes, the loop ends with 0.
void endRun()
{
    if (boardHandle != nullptr)
        DestroyWindow(boardHandle);
    PostQuitMessage(0);
}

}  // namespace

bool registerMainWindowClass(HINSTANCE instance)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_SCROLLBAR + 1));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kMainWindowClass;
    if (RegisterClassExA(&windowClass) != 0)
        return true;
    MessageBoxA(nullptr,
                "Erreur dans la cr\xE9"
                "ation de la fen\xEAtre principale",
                "Zibel", MB_ICONINFORMATION);
    return false;
}

HWND createLabel(HWND parent, const char* text, int x, int y, int width, int height, int id)
{
    HWND label = CreateWindowExA(0, "Static", text, WS_CHILD | WS_VISIBLE, x, y, width, height,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 TRUE);
    return label;
}

void forwardWheelToBoard(HWND board, WPARAM wParam)
{
    // The board reads wheel turns by the same rule.
    postWheelScroll(board, wParam);
}

void layoutMainWindow(HWND window, int width, int height)
{
    // A window too small for the margins gives the panes no size rather than a negative one.
    const int paneWidth = width > kPaneWidthMargin ? width - kPaneWidthMargin : 0;
    const int boardHeight = height > kBoardHeightMargin ? height - kBoardHeightMargin : 0;
    SetWindowPos(boardHandle, nullptr, kPaneLeft, kBoardTop, paneWidth, boardHeight, SWP_NOZORDER);
    SetWindowPos(headerPanelHandle, nullptr, kPaneLeft, kHeaderTop, paneWidth, kHeaderHeight,
                 SWP_NOZORDER);
    SetWindowPos(GetDlgItem(window, kFooterLabelId), nullptr, width - 145, height - 16, 150, 15,
                 SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        RECT client;
        GetClientRect(window, &client);
        createLabel(window, quizState != nullptr ? quizState->footerText : "", 720,
                    client.bottom - 16, 140, 15, kFooterLabelId);
        SendMessageA(window, WM_SETICON, ICON_BIG,
                     reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_QUESTION)));
        return 0;
    }
    case WM_SIZE:
        // Minimising reports a zero client area; the panes keep their places for the restore.
        if (wParam != SIZE_MINIMIZED)
            layoutMainWindow(window, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CLOSE:
        // The close button saves without asking and ends the loop; the window itself stays.
        // When the answers cannot be saved, the user may keep the window open rather than lose them.
        if (quizState != nullptr && !saveProgressBeforeClosing(quizState))
            return 0;
        endRun();
        return 0;
    case WM_DESTROY: endRun(); return 0;
    case WM_CTLCOLORSTATIC:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kFooterLabelId) {
            // The text cells take the brush's colour, so the label reads as one grey strip.
            SetBkColor(reinterpret_cast<HDC>(wParam), kFooterColour);
            return reinterpret_cast<LRESULT>(footerBrush);
        }
        return 0;
    case WM_MOUSEWHEEL: forwardWheelToBoard(boardHandle, wParam); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
