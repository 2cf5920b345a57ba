// The two messages the board sends to the header panel, whose window it is handed in
// QuizState::headerPanelWindow: one shows the score there, the other reads the Hide box. The panel
// (app/header_panel_win.cpp) answers them; the board needs neither the panel's control ids nor
// anything of the app folder, which is built on top of the board.
#pragma once
#include <windows.h>

// lParam points to a PanelScore: the panel shows " solved / total" in its counter label and the
// code in its code field.
constexpr UINT kShowScoreMessage = WM_APP + 1;
struct PanelScore {
    int solved;
    int total;
    const char* code;
};

// The result is nonzero when the panel has a Hide box (picture quizzes only) and it is checked.
constexpr UINT kHideBoxCheckedMessage = WM_APP + 2;
