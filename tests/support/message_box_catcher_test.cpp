/*
 * Shows real message boxes under a live catcher and checks both what it recorded and what the
 * caller got back. MessageBoxA returns only after the catcher's timer has read the box and posted
 * the click, so boxes() can be checked at once without waiting. The modeless dialog has no such
 * modal loop, so that test dispatches messages itself.
 */
#include <gtest/gtest.h>

#include "tests/support/message_box_catcher_win.h"

TEST(MessageBoxCatcher, RecordsAndClosesEachBoxWithItsDefaultButton)
{
    // Without an MB_DEFBUTTON flag the first button is the default. MB_DEFBUTTON2 on Yes/No gives
    // IDNO, and MB_DEFBUTTON3 on Yes/No/Cancel gives IDCANCEL.
    struct Case {
        UINT type;
        int wantResult;
        UINT wantIcon;
        UINT wantButtons;
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, IDOK, MB_ICONINFORMATION, MB_OK},
        {MB_OKCANCEL | MB_ICONWARNING, IDOK, MB_ICONWARNING, MB_OKCANCEL},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO, MB_ICONQUESTION, MB_YESNO},
        {MB_YESNOCANCEL | MB_ICONERROR | MB_DEFBUTTON3, IDCANCEL, MB_ICONERROR, MB_YESNOCANCEL},
        {MB_RETRYCANCEL, IDRETRY, 0, MB_RETRYCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << std::hex << c.type);
        // A new catcher for each case starts with no boxes, and the previous one is gone before it
        // registers itself for the thread.
        MessageBoxCatcher catcher;
        // Without the hook nothing would close the box and MessageBoxA would block the test.
        ASSERT_TRUE(catcher.installed());
        // The text is split because a hex escape takes every hex digit after it, and the "a" of
        // "ation" is one.
        int result = MessageBoxA(nullptr,
                                 "Erreur dans la cr\xE9"
                                 "ation",
                                 "Zibel", c.type);
        EXPECT_EQ(result, c.wantResult);
        ASSERT_EQ(catcher.boxes().size(), 1u);
        const CaughtMessageBox& box = catcher.boxes()[0];
        EXPECT_EQ(box.caption, "Zibel");
        EXPECT_EQ(box.text, "Erreur dans la cr\xE9"
                            "ation");
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.icon, c.wantIcon);
        EXPECT_EQ(box.buttons, c.wantButtons);
        EXPECT_EQ(box.closedWith, c.wantResult);
    }
}

TEST(MessageBoxCatcher, RecordsTheOwnerAndSeveralBoxesInOrder)
{
    HWND owner = CreateWindowExA(0, "Static", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    {
        // The inner block ends the catcher before the owner window is destroyed.
        MessageBoxCatcher catcher;
        MessageBoxA(owner, "first", "one", MB_OK);
        MessageBoxA(nullptr, "second", "two", MB_OK);
        ASSERT_EQ(catcher.boxes().size(), 2u);
        EXPECT_EQ(catcher.boxes()[0].owner, owner);
        EXPECT_EQ(catcher.boxes()[0].text, "first");
        EXPECT_EQ(catcher.boxes()[1].caption, "two");
    }
    DestroyWindow(owner);
}

TEST(MessageBoxCatcher, LeavesModelessDialogsAlone)
{
    // The player's panes are child "#32770" dialogs; they are no message boxes.
    MessageBoxCatcher catcher;
    HWND parent = CreateWindowExA(0, "Static", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // The three zero words after the template mean no menu, the standard dialog class "#32770" and
    // an empty title.
    struct {
        DLGTEMPLATE t;
        WORD menu, cls, title;
    } tpl = {};
    // WS_CHILD is what sets the pane apart from a message box, since both have the same class.
    tpl.t.style = WS_CHILD | WS_VISIBLE;
    tpl.t.cx = 50;
    tpl.t.cy = 50;
    HWND pane = CreateDialogIndirectParamA(
        GetModuleHandleA(nullptr), &tpl.t, parent,
        [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR { return m == WM_INITDIALOG; }, 0);
    ASSERT_NE(pane, nullptr);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_TRUE(IsWindow(pane));
    EXPECT_TRUE(catcher.boxes().empty());
    // Destroys the child pane along with its parent.
    DestroyWindow(parent);
}
