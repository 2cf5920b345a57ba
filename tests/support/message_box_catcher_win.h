// Catches the real message boxes that code under test shows, so a Windows test can check them.
//
//     MessageBoxCatcher catcher;
//     codeThatMayComplain();
//     ASSERT_EQ(catcher.boxes().size(), 1u);
//     EXPECT_EQ(catcher.boxes()[0].text, "Erreur ...");
//     EXPECT_EQ(catcher.boxes()[0].icon, MB_ICONINFORMATION);
//
// While an instance lives, every message box that the current thread shows is recorded (caption,
// text, owner, icon and buttons, as MB_ flags read back from the box) and closed with its default
// button, so the code under test goes on as if a user had pressed Enter. The boxes are the real
// USER32 ones: a WH_CBT hook notes each top-level "#32770" dialog as it is created, and a thread
// timer, which the box's own modal loop runs once the box is shown and idle, reads it and posts the
// click of its default button. (Reading it at activation is too early: Wine picks the default
// button only after the box is shown.) Only one catcher may live per thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct CaughtMessageBox {
    std::string caption;
    std::string text;
    HWND owner = nullptr;
    UINT icon = 0;       // MB_ICONINFORMATION, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONERROR or 0
    UINT buttons = 0;    // MB_OK, MB_OKCANCEL, MB_YESNO, ... as far as the buttons tell
    int closedWith = 0;  // the id of the button that closed it (IDOK, IDYES, ...)
};

inline UINT messageBoxIconFlag(HICON icon)
{
    if (icon == nullptr)
        return 0;
    const struct {
        LPCSTR id;
        UINT flag;
    } icons[] = {
        {IDI_INFORMATION, MB_ICONINFORMATION},
        {IDI_QUESTION, MB_ICONQUESTION},
        {IDI_WARNING, MB_ICONWARNING},
        {IDI_ERROR, MB_ICONERROR},
    };
    for (const auto& i : icons)
        if (LoadIconA(nullptr, i.id) == icon)
            return i.flag;
    return MB_USERICON;
}

inline UINT messageBoxButtonFlags(const bool (&has)[16])
{
    if (has[IDABORT] && has[IDRETRY] && has[IDIGNORE])
        return MB_ABORTRETRYIGNORE;
    if (has[IDYES] && has[IDNO])
        return has[IDCANCEL] ? MB_YESNOCANCEL : MB_YESNO;
    if (has[IDRETRY] && has[IDCANCEL])
        return MB_RETRYCANCEL;
    if (has[IDOK] && has[IDCANCEL])
        return MB_OKCANCEL;
    return MB_OK;
}

// Reads a message box that is on screen: its texts, owner, icon, buttons, and in closedWith the
// button that Enter would press. Works on the boxes of other processes too, except that their icon
// may read as MB_USERICON.
inline CaughtMessageBox readMessageBox(HWND box)
{
    CaughtMessageBox caught;
    char buffer[4096];
    GetWindowTextA(box, buffer, sizeof buffer);
    caught.caption = buffer;
    caught.owner = GetWindow(box, GW_OWNER);

    bool hasButton[16] = {};
    HWND defaultButton = nullptr;
    HWND firstButton = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassNameA(child, name, sizeof name);
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if (lstrcmpiA(name, "Static") == 0) {
            if ((style & SS_TYPEMASK) == SS_ICON) {
                auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
                caught.icon = messageBoxIconFlag(icon);
            } else if (GetWindowTextA(child, buffer, sizeof buffer) > 0) {
                caught.text = buffer;
            }
        } else if (lstrcmpiA(name, "Button") == 0 && (style & WS_VISIBLE) != 0) {
            int id = GetDlgCtrlID(child);
            if (id > 0 && id < 16)
                hasButton[id] = true;
            if (firstButton == nullptr)
                firstButton = child;
            if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                defaultButton = child;
        }
    }
    caught.buttons = messageBoxButtonFlags(hasButton);

    // Wine keeps every button in the box and hides the unused ones, so the dialog's default id
    // may name a hidden button: the visible default push button decides first.
    int closeId = IDOK;
    LRESULT defId = SendMessageA(box, DM_GETDEFID, 0, 0);
    HWND defIdButton = HIWORD(defId) == DC_HASDEFID ? GetDlgItem(box, LOWORD(defId)) : nullptr;
    if (defaultButton != nullptr)
        closeId = GetDlgCtrlID(defaultButton);
    else if (defIdButton != nullptr && (GetWindowLongA(defIdButton, GWL_STYLE) & WS_VISIBLE) != 0)
        closeId = LOWORD(defId);
    else if (firstButton != nullptr)
        closeId = GetDlgCtrlID(firstButton);
    caught.closedWith = closeId;
    return caught;
}

// Clicks button id of a message box, as a user pressing it would; the box's own loop handles it.
inline void pressMessageBoxButton(HWND box, int id)
{
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

class MessageBoxCatcher {
public:
    MessageBoxCatcher()
    {
        current() = this;
        hook_ =
            SetWindowsHookExA(WH_CBT, &MessageBoxCatcher::cbtProc, nullptr, GetCurrentThreadId());
    }
    ~MessageBoxCatcher()
    {
        if (hook_ != nullptr)
            UnhookWindowsHookEx(hook_);
        if (timer_ != 0)
            KillTimer(nullptr, timer_);
        current() = nullptr;
    }
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    bool installed() const { return hook_ != nullptr; }
    const std::vector<CaughtMessageBox>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }

private:
    static MessageBoxCatcher*& current()
    {
        static thread_local MessageBoxCatcher* catcher = nullptr;
        return catcher;
    }

    static bool isTopLevelDialog(HWND window)
    {
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        return lstrcmpA(name, "#32770") == 0 && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0;
    }

    static LRESULT CALLBACK cbtProc(int code, WPARAM wParam, LPARAM lParam)
    {
        MessageBoxCatcher* self = current();
        if (self != nullptr && code == HCBT_CREATEWND) {
            HWND window = reinterpret_cast<HWND>(wParam);
            if (isTopLevelDialog(window)) {
                self->pending_.push_back(window);
                if (self->timer_ == 0)
                    self->timer_ = SetTimer(nullptr, 0, 10, &MessageBoxCatcher::timerProc);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK timerProc(HWND, UINT, UINT_PTR, DWORD)
    {
        MessageBoxCatcher* self = current();
        if (self == nullptr)
            return;
        std::vector<HWND> pending;
        pending.swap(self->pending_);
        for (HWND window : pending) {
            if (!IsWindow(window))
                continue;
            if (IsWindowVisible(window))
                self->take(window);
            else
                self->pending_.push_back(window);
        }
        if (self->pending_.empty()) {
            KillTimer(nullptr, self->timer_);
            self->timer_ = 0;
        }
    }

    // Records the box and posts the click of its default button.
    void take(HWND box)
    {
        boxes_.push_back(readMessageBox(box));
        pressMessageBoxButton(box, boxes_.back().closedWith);
    }

    HHOOK hook_ = nullptr;
    UINT_PTR timer_ = 0;
    std::vector<HWND> pending_;
    std::vector<CaughtMessageBox> boxes_;
};
