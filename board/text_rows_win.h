#pragma once
#include <windows.h>
#include "board/board_dialog_win.h"

// Builds text row j at the layout cursor: number label, question text, answer field (first text
// from the progress file) and status label, then judges the field. Moves the cursor 25 pixels down
// and grows the content to 880 x cursor.
void buildTextRow(QuizState* state, HWND board, BoardWindowState* build, int j);
