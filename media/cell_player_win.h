#pragma once
#include <windows.h>

// Creates the media player of audio or video cell j inside its host static 9900 + j of the board.
// false when the player cannot be created, which ends the board's construction at that cell.
bool createCellPlayer(HWND board, int j);
