// Runs the real zibel-player.exe (or a quiz made from it) from a Windows test.
//
// Finding the player: in the test's CMakeLists.txt write
//
//     zibel_add_gtest(my_tests SOURCES my_test.cpp LIBS zibel_win)
//     zibel_test_uses_player(my_tests)
//
// which builds zibel-player first and passes its path as the compile definition ZIBEL_PLAYER_EXE
// ($<TARGET_FILE:zibel-player>, a Linux path). playerExePath() gives it in the Windows form that
// Wine understands (drive Z: is the Linux root).
//
// Running it:
//
//     PlayerProcess player;
//     ASSERT_TRUE(player.start(playerExePath(), workingDirectory));
//     HWND window = player.waitForMainWindow(10000);   // the top-level "Zibel" window
//     // player.messageBoxes(): the boxes it showed meanwhile, each closed with its default button
//     PostMessageA(window, WM_CLOSE, 0, 0);
//     EXPECT_EQ(player.waitForExit(10000), 0u);
//
// The destructor ends a player that is still running, so a failed assertion leaves none behind.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/message_box_catcher_win.h"

// The Windows form of a Linux path: "/a/b" becomes "Z:\a\b"; other paths are returned unchanged.
inline std::string windowsPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return path;
    std::string out = "Z:" + path;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

#ifdef ZIBEL_PLAYER_EXE
inline std::string playerExePath()
{
    return windowsPath(ZIBEL_PLAYER_EXE);
}
#endif

inline std::wstring wide(const std::string& utf8)
{
    std::wstring text(utf8.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                      &text[0], static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

class PlayerProcess {
public:
    PlayerProcess() = default;
    ~PlayerProcess()
    {
        if (info_.hProcess != nullptr) {
            if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(info_.hProcess, 99);
                WaitForSingleObject(info_.hProcess, 5000);
            }
            CloseHandle(info_.hProcess);
            CloseHandle(info_.hThread);
        }
    }
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    // Starts the executable with no arguments in workingDirectory (the current one when empty).
    // Both are UTF-8, as the tests' paths are.
    bool start(const std::string& exe, const std::string& workingDirectory = "")
    {
        const std::wstring program = wide(exe), folder = wide(workingDirectory);
        std::wstring commandLine = L"\"" + program + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        return CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                              folder.empty() ? nullptr : folder.c_str(), &startup, &info_) != FALSE;
    }

    // The process's visible top-level window of class "Zibel", or null after timeoutMs. Message
    // boxes that the process shows meanwhile are recorded and closed with their default button.
    HWND waitForMainWindow(DWORD timeoutMs)
    {
        for (DWORD waited = 0;; waited += 50) {
            HWND found = nullptr;
            for (HWND window : topLevelWindows()) {
                char name[16] = {};
                GetClassNameA(window, name, sizeof name);
                if (lstrcmpA(name, "Zibel") == 0)
                    found = window;
                else if (lstrcmpA(name, "#32770") == 0)
                    dismiss(window);
            }
            if (found != nullptr || waited >= timeoutMs || hasExited())
                return found;
            Sleep(50);
        }
    }

    const std::vector<CaughtMessageBox>& messageBoxes() const { return boxes_; }

    bool hasExited() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }

    // The exit code, or STILL_ACTIVE when the process is still running after timeoutMs.
    DWORD waitForExit(DWORD timeoutMs) const
    {
        if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0)
            return STILL_ACTIVE;
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }

    DWORD processId() const { return info_.dwProcessId; }

private:
    std::vector<HWND> topLevelWindows() const
    {
        struct Search {
            DWORD pid;
            std::vector<HWND> windows;
        } search = {info_.dwProcessId, {}};
        EnumWindows(
            [](HWND window, LPARAM lParam) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lParam);
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                if (pid == s->pid && IsWindowVisible(window))
                    s->windows.push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.windows;
    }

    void dismiss(HWND box)
    {
        if (std::find(dismissed_.begin(), dismissed_.end(), box) != dismissed_.end())
            return;
        dismissed_.push_back(box);
        boxes_.push_back(readMessageBox(box));
        pressMessageBoxButton(box, boxes_.back().closedWith);
    }

    PROCESS_INFORMATION info_ = {};
    std::vector<HWND> dismissed_;
    std::vector<CaughtMessageBox> boxes_;
};
