/*
 * Drives the answer fields of a real board window with key, character and focus messages, and
 * checks what the user would see: the status beside a field, its text, the scroll position and the
 * focus. Each test gets a fresh board of 40 questions with the focus in field 1. Some messages are
 * sent straight to a field, while other keys go through the host's helpers. Where a focus change
 * or F1 has effects to check, the message queue is pumped first.
 */
#include <gtest/gtest.h>

#include "tests/board/support/board_host_win.h"
#include "tests/support/message_box_catcher_win.h"

namespace {

// A row scrolled to the top of the board gives 15, the value two tests below look for.
int rowTop(const BoardHost& host, int n)
{
    return childRect(host.field(n)).top;
}

// A text quiz of 40 questions on a board showing about ten rows.
struct KeyBoard : ::testing::Test {
    // Declared before the host, so it is destroyed after it.
    ScratchDirectory scratch;
    BoardHost host;
    void SetUp() override
    {
        host.state.questionCount = 40;
        addQuestions(&host.state, 40);
        host.open(880, 300);
        SetFocus(host.field(1));
        pumpMessages();
    }
};

}  // namespace

TEST_F(KeyBoard, EnterJudgesOnReleaseAndKeepsTheFocus)
{
    SetWindowTextA(host.field(2), "reponse 2");
    SetFocus(host.field(2));
    SendMessageA(host.field(2), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(host.status(2), "?") << "nothing on the press";
    // In the last argument, bits 30 and 31 mark a key that was down and is being released; the low
    // word is the repeat count.
    EXPECT_EQ(SendMessageA(host.field(2), WM_KEYUP, VK_RETURN, 0xC0000001), 1);
    EXPECT_EQ(host.status(2), "BRAVO");
    EXPECT_EQ(GetFocus(), host.field(2));

    SetWindowTextA(host.field(2), "autre chose");
    // Unlike plain Enter, this one is judged on the press, and the earlier BRAVO gives way to
    // FAUX.
    SendMessageA(host.field(2), WM_SYSKEYDOWN, VK_RETURN, 0x20000001);  // with Alt held
    EXPECT_EQ(host.status(2), "FAUX");

    // Leaving a field judges it too.
    SetWindowTextA(host.field(3), "reponse 3");
    SetFocus(host.field(3));
    SetFocus(host.field(4));
    EXPECT_EQ(host.status(3), "BRAVO");
}

TEST_F(KeyBoard, EnterTabAndZeroCharactersNeverReachTheEdit)
{
    SetWindowTextA(host.field(1), "ab");
    // Puts the caret after "ab", so that the typed "c" lands at the end.
    SendMessageA(host.field(1), EM_SETSEL, 2, 2);
    for (WPARAM c : {WPARAM(0), WPARAM('\t'), WPARAM('\r')})
        EXPECT_EQ(SendMessageA(host.field(1), WM_CHAR, c, 1), 0);
    SendMessageA(host.field(1), WM_CHAR, 'c', 1);
    EXPECT_EQ(windowText(host.field(1)), "abc") << "other characters are typed";
}

TEST_F(KeyBoard, PageKeysAndArrowsPageTheBoard)
{
    // The page size is read from the scroll bar, so the expected moves follow the board's height.
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_PAGE;
    GetScrollInfo(host.board, SB_VERT, &info);
    const int page = static_cast<int>(info.nPage);
    struct Row {
        UINT key;
        int move;
    } rows[] = {
        {VK_NEXT, page},
        {VK_DOWN, page},
        {VK_PRIOR, -page},
        {VK_UP, -page},
    };
    for (const Row& row : rows) {
        SendMessageA(host.board, WM_VSCROLL, SB_TOP, 0);
        // Starts one page down, since at the very top a page up would have nowhere to go.
        SendMessageA(host.board, WM_VSCROLL, SB_PAGEDOWN, 0);
        const int before = GetScrollPos(host.board, SB_VERT);
        host.keyUp(host.field(1), row.key);
        EXPECT_EQ(GetScrollPos(host.board, SB_VERT), before + row.move) << "key " << row.key;
    }
}

TEST_F(KeyBoard, F2Saves)
{
    SetWindowTextA(host.field(1), "un");
    SetWindowTextA(host.field(40), "quarante");
    host.keyUp(host.field(1), VK_F2);
    // Every field has its line in the file, empty or not: "un", 38 blank lines, then "quarante".
    std::string want = "un\r\n";
    for (int n = 2; n <= 39; ++n)
        want += "\r\n";
    want += "quarante\r\n";
    EXPECT_EQ(readFileBytes(scratch.file(progressNameOfThisProgram().c_str())), want);

    // In a folder that takes no files the user is told, and the answers stay.
    ASSERT_TRUE(SetCurrentDirectoryA("Z:\\proc"));
    MessageBoxCatcher catcher;
    host.keyUp(host.field(1), VK_F2);
    // Goes back before the checks, because a failed ASSERT leaves the test at once and the process
    // would stay in the other folder.
    SetCurrentDirectoryA(scratch.path());
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].caption, "Zibel");
    EXPECT_EQ(windowText(host.field(40)), "quarante");
}

// F1 copies the text of the field it is pressed in to the unsolved fields and judges them all.
// "reponse 5" is right only for question 5, so that field alone turns to BRAVO, next to field 7,
// solved beforehand.
TEST_F(KeyBoard, F1FillsEveryUnsolvedFieldAndGivesTheFocusBack)
{
    SetWindowTextA(host.field(7), "reponse 7");
    SendMessageA(host.field(7), WM_KEYUP, VK_RETURN, 0xC0000001);
    ASSERT_EQ(host.status(7), "BRAVO");
    // The trailing space would be lost if F1 wrote to this field.
    SetWindowTextA(host.field(7), "reponse 7 ");  // solved fields keep their text, whatever it is

    SetWindowTextA(host.field(2), "reponse 5");
    SetFocus(host.field(2));
    pumpMessages();
    host.keyUp(host.field(2), VK_F1);
    pumpMessages();

    EXPECT_EQ(GetFocus(), host.field(2));
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(windowText(host.field(n)), n == 7 ? "reponse 7 " : "reponse 5") << "field " << n;
        if (n == 5 || n == 7)
            EXPECT_EQ(host.status(n), "BRAVO") << "status " << n;
        else
            EXPECT_NE(host.status(n), "BRAVO") << "status " << n;
        EXPECT_NE(host.status(n), "?") << "status " << n << " was judged";
    }
    EXPECT_EQ(rowTop(host, 2), 15) << "the board ends scrolled to the field where F1 was pressed";
}

TEST_F(KeyBoard, TabToAFieldBelowScrollsItsRowUp)
{
    SendMessageA(host.board, WM_VSCROLL, SB_TOP, 0);
    RECT outer;
    GetWindowRect(host.board, &outer);
    // A field counts as in view while its top is at least 15 pixels above the board's outer
    // bottom edge; find the last one that is.
    int last = 1;
    while (last < 40 && rowTop(host, last + 1) <= (outer.bottom - outer.top) - 15)
        ++last;
    // Focusing a field already in view must not scroll, so the later movement can only come from
    // Tab.
    SetFocus(host.field(last));
    pumpMessages();
    ASSERT_EQ(GetScrollPos(host.board, SB_VERT), 0) << "field " << last << " was in view";

    host.keyThroughLoop(host.field(last), VK_TAB);
    ASSERT_EQ(GetFocus(), host.field(last + 1));
    EXPECT_EQ(rowTop(host, last + 1), 15);
    // EM_GETSEL returns the selection's start in the low word and its end in the high word.
    EXPECT_EQ(SendMessageA(host.field(last + 1), EM_GETSEL, 0, 0),
              MAKELRESULT(0, windowText(host.field(last + 1)).size()))
        << "its text is selected";
}
