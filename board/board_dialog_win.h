#pragma once
#include <windows.h>
#include "board/board_ids.h"
#include "board/progress_file_win.h"
#include "content/quiz_state.h"

// Dialog procedure of the board (template 1001).
INT_PTR CALLBACK boardDialogProc(HWND board, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the font of the question texts and answer fields (height 15, weight 100, system face)
// into state->boardFont.
void createBoardFont(QuizState* state);

// What one board keeps, in its DWLP_USER slot from WM_INITDIALOG to WM_NCDESTROY. progress and
// layoutY serve the row and cell builders while the board is being built.
struct BoardWindowState {
    HBRUSH solvedBrush;  // kSolvedColour, the fill of "BRAVO"
    HICON playIcon;      // audio and video kinds only
    HICON stopIcon;
    ProgressFileView progress;
    int layoutY;  // top of the row being built, from 5
    // The grid row's three question pictures, loaded at its first cell; each cell takes its own.
    HBITMAP rowPictures[3];
    // The two slot labels of each row of a two-slot grid, beside the row's first cell. They share
    // one id, so the hiding relayout finds them here to move them with that cell's fields.
    HWND slotLabels[kMaxGridRows][2];
    // While the Hide box hides a cell its hint label stays hidden; what the judge would show there
    // meanwhile is kept here, by question number, and the label takes it when the cell comes back.
    bool hintWanted[kMaxQuestions + 1];
    // While the board builds its cells, nothing of it is seen yet: the judge leaves the score to
    // one count at the end of the construction (countPending), which shows what a count after
    // each restored verdict would have shown, without recounting every label for every answer.
    bool building;
    bool countPending;
};

BoardWindowState* boardWindowState(HWND board);

// A child control of the board with no extended style, the module instance and no font.
HWND createBoardControl(HWND board, const char* className, const char* text, DWORD style, int x,
                        int y, int width, int height, int id);
