// A real board for the Windows tests: a top-level host window standing in for the main window,
// the board dialog made from template 1001 with boardDialogProc, and the process-wide quizState.
//
//     BoardHost host;                       // quizState = &host.state
//     host.state.questionCount = 3; ...     // fill the record as the loader would
//     host.open(900, 600);                  // board of that outer size, built and shown
//     GetDlgItem(host.board, 4001) ...
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "board/board_dialog_win.h"
#include "board/board_scroll_win.h"
#include "media/media_runtime_win.h"
#include "content/quiz_state.h"
#include "tests/support/scratch_folder.h"

inline void pumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

inline std::string windowText(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline std::string itemText(HWND dialog, int id)
{
    return windowText(GetDlgItem(dialog, id));
}

// The control's rectangle in its parent's client coordinates.
inline RECT childRect(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Every child of the board with the given id, in creation order (ids 2000 and 3000 repeat).
inline std::vector<HWND> childrenWithId(HWND parent, int id)
{
    std::vector<HWND> found;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == id)
            found.push_back(child);
    return found;
}

// Adds `count` questions "Question k" with answer "reponse k".
inline void addQuestions(QuizState* state, int count)
{
    for (int k = 1; k <= count; ++k) {
        std::string answer = "reponse " + std::to_string(k);
        std::string question = "Question " + std::to_string(k);
        appendQuestion(state, answer.c_str(), "", question.c_str());
    }
}

// A fresh, empty folder made the current directory for the test's life, so that the progress file
// of one test never meets another's. The previous directory comes back afterwards.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        GetCurrentDirectoryA(MAX_PATH, previous_);
        static int counter = 0;
        wsprintfA(path_, "%s\\scratch-%lu-%d", previous_, GetCurrentProcessId(), ++counter);
        CreateDirectoryA(path_, nullptr);
        SetCurrentDirectoryA(path_);
    }
    ~ScratchDirectory()
    {
        SetCurrentDirectoryA(previous_);
        removeTree(path_);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const char* path() const { return path_; }
    std::string file(const char* name) const { return std::string(path_) + "\\" + name; }

private:
    static void removeTree(const char* dir)
    {
        char pattern[MAX_PATH + 4];
        wsprintfA(pattern, "%s\\*", dir);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(pattern, &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (lstrcmpA(found.cFileName, ".") == 0 || lstrcmpA(found.cFileName, "..") == 0)
                    continue;
                std::string child = std::string(dir) + "\\" + found.cFileName;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    removeTree(child.c_str());
                else
                    DeleteFileA(child.c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(dir);
    }

    char previous_[MAX_PATH];
    char path_[MAX_PATH];
};

// The test executable's progress file name: its own name with "txt" for "exe".
inline std::string progressNameOfThisProgram()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    name = name.substr(name.find_last_of('\\') + 1);
    return name.substr(0, name.size() - 3) + "txt";
}

inline void writeFileBytes(const std::string& path, const std::string& bytes)
{
    saveText(path, bytes);
}

// The whole file, or "<missing>" when it cannot be opened.
inline std::string readFileBytes(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

// Like the main window, the host hands wheel turns that reach it to the board.
inline LRESULT CALLBACK boardHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL) {
        if (quizState != nullptr && quizState->boardWindow != nullptr)
            postWheelScroll(quizState->boardWindow, wParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// One host window serves every test of the process: Wine takes seconds to take a shown top-level
// window away when no window manager answers, so it is never destroyed.
inline HWND sharedHostWindow()
{
    static HWND host = nullptr;
    if (host != nullptr)
        return host;
    HINSTANCE module = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = boardHostProc;
    wc.hInstance = module;
    wc.lpszClassName = "ZibelBoardTestHost";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_SCROLLBAR + 1);
    RegisterClassA(&wc);
    host = CreateWindowExA(0, "ZibelBoardTestHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 940, 720,
                           nullptr, nullptr, module, nullptr);
    ShowWindow(host, SW_SHOWNORMAL);
    return host;
}

struct BoardHost {
    QuizState state;
    HWND host = nullptr;
    HWND board = nullptr;
    bool startedMedia = false;  // the media runtime was prepared by open()

    BoardHost()
    {
        quizState = &state;
        state.questionCount = 0;
    }
    ~BoardHost()
    {
        if (board != nullptr && IsWindow(board))
            DestroyWindow(board);
        pumpMessages();
        if (startedMedia)
            releaseMediaRuntime(nullptr);
        quizState = nullptr;
    }
    BoardHost(const BoardHost&) = delete;
    BoardHost& operator=(const BoardHost&) = delete;

    // Builds the board and gives it the outer size width x height at (5, 50) of the host.
    void open(int width, int height)
    {
        HINSTANCE module = GetModuleHandleA(nullptr);
        // Audio and video cells need the media runtime, which startup prepares before the board.
        if ((state.kind == kKindAudio || state.kind == kKindVideo) &&
            mediaAttachControl() == nullptr) {
            prepareMediaRuntime();
            startedMedia = true;
        }
        host = sharedHostWindow();
        SetForegroundWindow(host);
        SetActiveWindow(host);
        SetWindowPos(host, nullptr, 0, 0, width + 40, height + 120, SWP_NOZORDER | SWP_NOMOVE);
        board = CreateDialogParamA(module, MAKEINTRESOURCEA(1001), host, boardDialogProc, 0);
        state.boardWindow = board;
        SetWindowPos(board, nullptr, 5, 50, width, height, SWP_NOZORDER);
        ShowWindow(board, SW_SHOWNORMAL);
        SendMessageA(board, WM_VSCROLL, SB_TOP, 0);
        pumpMessages();
    }

    void resize(int width, int height)
    {
        SetWindowPos(board, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        pumpMessages();
    }

    HWND field(int n) const { return GetDlgItem(board, 4000 + n); }
    std::string status(int n) const { return itemText(board, 5000 + n); }

    // A key's release as the message loop delivers it to the focused control.
    void keyUp(HWND target, UINT key) { SendMessageA(target, WM_KEYUP, key, 0xC0000001); }

    // A key press offered to the dialog manager first, as the player's loop does.
    void keyThroughLoop(HWND target, UINT key)
    {
        MSG msg = {};
        msg.hwnd = target;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        msg.lParam = 1;
        if (!IsDialogMessageA(board, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        pumpMessages();
    }
};
