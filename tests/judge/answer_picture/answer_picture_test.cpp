// Revealing the answer picture when a question is solved: the loaded picture replaces the
// question picture, centred on it, and the replaced bitmap is deleted.
#include <gtest/gtest.h>
#include <windows.h>

#include "content/quiz_state.h"
#include "judge/answer_judge_win.h"
#include "media/picture_loader_win.h"

namespace {

INT_PTR CALLBACK emptyDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// A board of six questions in two grid rows, each with a field, a status label and a hint label;
// question `pictured` has a picture static holding a 200 x 150 question picture at (300, 200).
// The first row is 180 high and the second 100; a third row's 60 is there to be missed.
struct PictureBoard {
    QuizState state;
    HWND top = nullptr;
    HWND board = nullptr;
    HBITMAP questionPicture = nullptr;

    int pictured;

    PictureBoard(int kind, int hintMode, int pictureQuestion = 4) : pictured(pictureQuestion)
    {
        state.kind = kind;
        state.hintMode = hintMode;
        state.slotsPerQuestion = 1;
        state.questionCount = 6;
        state.rowHeights[0] = 180;
        state.rowHeights[1] = 100;
        state.rowHeights[2] = 60;
        for (int q = 1; q <= 6; ++q) {
            char answer[16];
            wsprintfA(answer, "REPONSE%d", q);
            appendQuestion(&state, answer, "", "question");
        }
        HINSTANCE module = GetModuleHandleA(nullptr);
        top = CreateWindowExA(0, "Static", "pictures", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr,
                              nullptr, module, nullptr);
        board = CreateDialogParamA(module, MAKEINTRESOURCEA(1001), top, emptyDialogProc, 0);
        MoveWindow(board, 0, 0, 880, 650, FALSE);
        for (int q = 1; q <= 6; ++q) {
            child("Edit", "", 4000 + q, 0);
            child("Static", "?", 5000 + q, 0);
            ShowWindow(child("Static", "mots", 8000 + q, 0), SW_HIDE);  // hint labels start hidden
        }
        HWND picture = child("Static", "", 9900 + pictured, SS_BITMAP);
        questionPicture = CreateBitmap(200, 150, 1, 32, nullptr);
        SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(questionPicture));
        MoveWindow(picture, 300, 200, 200, 150, FALSE);
    }
    ~PictureBoard() { DestroyWindow(top); }

    HWND child(const char* cls, const char* text, int id, DWORD style)
    {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, board,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleA(nullptr), nullptr);
    }
    void type(int q, const char* text)
    {
        SetDlgItemTextA(board, 4000 + q, text);
        judgeAnswer(&state, board, 4000 + q);
    }
    RECT pictureRect() const
    {
        RECT rect;
        GetWindowRect(GetDlgItem(board, 9900 + pictured), &rect);
        MapWindowPoints(HWND_DESKTOP, board, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    HBITMAP shown() const
    {
        return reinterpret_cast<HBITMAP>(
            SendDlgItemMessageA(board, 9900 + pictured, STM_GETIMAGE, IMAGE_BITMAP, 0));
    }
};

bool isBitmap(HBITMAP bitmap)
{
    BITMAP info;
    return bitmap != nullptr && GetObjectA(bitmap, sizeof info, &info) != 0;
}

}  // namespace

TEST(AnswerPicture, SolvingRevealsItCentredInTheBoxOfItsRow)
{
    struct {
        int mode;
        int question;
    } rows[] = {{1, 4}, {3, 4}, {1, 6}};
    for (const auto& row : rows) {
        const int mode = row.mode;
        const int q = row.question;
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", question " << q);
        PictureBoard board(kKindPicture, mode, q);
        // The box is 260 wide and as high as the question's grid row: questions 4 to 6 form the
        // second row.
        HBITMAP expected = loadPicture(GetModuleHandleA(nullptr), 10400 + q, 260, 100);
        ASSERT_NE(expected, nullptr);
        BITMAP size;
        GetObjectA(expected, sizeof size, &size);
        DeleteObject(expected);
        ASSERT_EQ(size.bmHeight, 100) << "a 130 x 65 picture fits the box by its height";

        char answer[16];
        wsprintfA(answer, "reponse%d", q);
        board.type(q, answer);
        const RECT rect = board.pictureRect();
        EXPECT_EQ(rect.right - rect.left, size.bmWidth);
        EXPECT_EQ(rect.bottom - rect.top, size.bmHeight);
        EXPECT_EQ(rect.left, 300 + (200 - size.bmWidth) / 2);
        EXPECT_EQ(rect.top, 200 + (150 - size.bmHeight) / 2);
        EXPECT_FALSE(isBitmap(board.questionPicture)) << "the question picture is deleted";
        HBITMAP revealed = board.shown();
        EXPECT_TRUE(isBitmap(revealed));
        const LONG hintStyle = GetWindowLongA(GetDlgItem(board.board, 8000 + q), GWL_STYLE);
        EXPECT_EQ((hintStyle & WS_VISIBLE) != 0, mode == 3) << "mode 3 shows the hint label too";

        // A wrong answer leaves the answer picture; solving again loads a fresh copy.
        board.type(q, "faux");
        EXPECT_EQ(board.shown(), revealed);
        board.type(q, answer);
        EXPECT_TRUE(isBitmap(board.shown()));
        EXPECT_NE(board.shown(), revealed);
        EXPECT_FALSE(isBitmap(revealed)) << "the previous copy is deleted";
    }
}

TEST(AnswerPicture, NothingChangesWithoutAPictureOrInAMediaCell)
{
    struct {
        int kind;
        int question;
    } rows[] = {
        {kKindPicture, 1},  // no "IMG" 10401 in this executable, and no picture static 9901
        {kKindAudio, 4},    // the picture static of a media cell is its player window
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        PictureBoard board(row.kind, 1);
        char answer[16];
        wsprintfA(answer, "REPONSE%d", row.question);
        board.type(row.question, answer);
        EXPECT_EQ(board.shown(), board.questionPicture);
        EXPECT_TRUE(isBitmap(board.questionPicture));
        const RECT rect = board.pictureRect();
        EXPECT_EQ(rect.left, 300);
        EXPECT_EQ(rect.right - rect.left, 200);
        EXPECT_EQ(questionAt(&board.state, row.question - 1)->solved, 1);
    }
}
