// The two calls the board makes on the header panel: it shows the score there and reads the Hide
// box. The header panel (app/header_panel_win.cpp) defines them; the board names them here, so that
// it needs neither the panel's control ids nor the app folder, which is built on top of the board.
#pragma once
#include <windows.h>

// Shows " solved / total" in the counter label and code in the code field.
void showScore(HWND panel, int solved, int total, const char* code);

// True when the panel has a Hide box (picture quizzes only) and it is checked.
bool hideBoxChecked(HWND panel);
