#pragma once
#include <windows.h>
#include "board/board_dialog_win.h"

// Builds grid cell j of the picture, audio and video kinds. false when the cell's media player
// could not be created, which ends the board's construction at that cell.
bool buildGridCell(QuizState* state, HWND board, BoardWindowState* build, int j);
