#pragma once
#include <windows.h>

// Control identifiers of the header panel.
constexpr int kLinkLabelId = 24;
constexpr int kByLabelId = 25;
constexpr int kAuthorLabelId = 26;
constexpr int kSaveButtonId = 27;
constexpr int kExplanationLabelId = 28;
constexpr int kTitleLabelId = 29;
constexpr int kCodeFieldId = 30;
constexpr int kCodeLabelId = 31;
constexpr int kCounterLabelId = 32;
constexpr int kHideBoxId = 33;
constexpr int kRuleLineIds[] = {120, 121, 122};

constexpr int kLinkCursorId = 1003;

// Dialog procedure of the header panel (template 1002). Besides its own controls, it answers the
// board's messages (board/header_messages_win.h).
INT_PTR CALLBACK headerPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the link label its underlined font (three quarters of its height) and the hand cursor.
// Returns the font, which the panel deletes when it is destroyed.
HFONT styleLinkLabel(HWND label);
