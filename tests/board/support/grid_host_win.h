// A real grid board (picture, audio or video kind) with the real header panel above it, for the
// Windows tests of the grid cells and of hiding solved cells. The question pictures are the test
// executable's own "IMG" and raw-data resources 400 + j, as in a built quiz.
//
//     GridHost host({kKindPicture, 1, 0, 4});   // kind, slots, hint mode, questions
//     host.open();
//     host.place(4001) ...                      // rectangles in board client coordinates
//     host.answer(1, "reponse 1");              // typed and judged by Enter
//     host.clickHideBox();
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/header_panel_win.h"
#include "tests/board/support/board_host_win.h"

struct GridQuiz {
    int kind;
    int slots;
    int hintMode;
    int count;
};

struct Place {
    int x, y, width, height;
    bool operator==(const Place& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Place& p)
{
    return out << "(" << p.x << "," << p.y << ") " << p.width << "x" << p.height;
}

// Where every child of the board stands and whether it shows, in creation order.
struct ControlSnapshot {
    int id;
    Place place;
    bool visible;
    bool operator==(const ControlSnapshot& o) const
    {
        return id == o.id && place == o.place && visible == o.visible;
    }
};

inline std::ostream& operator<<(std::ostream& out, const ControlSnapshot& c)
{
    return out << c.id << " " << c.place << (c.visible ? "" : " hidden");
}

inline Place placeOf(HWND control)
{
    if (control == nullptr)
        return {-1, -1, -1, -1};
    const RECT r = childRect(control);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Visible as the window system sees it: its own style, whatever its parents' states.
inline bool shows(HWND control)
{
    return control != nullptr && (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

struct GridHost : BoardHost {
    HWND header = nullptr;

    // Questions "reponse k" (and "second k" with two slots), hints "indice k".
    explicit GridHost(const GridQuiz& quiz)
    {
        state.kind = quiz.kind;
        state.slotsPerQuestion = quiz.slots;
        state.hintMode = quiz.hintMode;
        state.questionCount = quiz.count;
        copyText(state.slotLabel1, "Gauche");
        copyText(state.slotLabel2, "Droite");
        for (int k = 1; k <= quiz.count; ++k) {
            const std::string first = "reponse " + std::to_string(k);
            const std::string second = quiz.slots == 2 ? "second " + std::to_string(k) : "";
            appendQuestion(&state, first.c_str(), second.c_str(), "");
            copyText(questionAt(&state, k - 1)->hint, ("indice " + std::to_string(k)).c_str());
            if (k <= kMaxQuestions)
                wsprintfA(state.rewardCodes[k - 1], "CODE%d", k);
        }
    }
    ~GridHost()
    {
        if (board != nullptr && IsWindow(board))
            DestroyWindow(board);
        board = nullptr;
        if (header != nullptr)
            DestroyWindow(header);
        state.headerPanelWindow = nullptr;
    }

    // The header panel first, as startup makes it, then the board below it.
    void open(int width = 910, int height = 640)
    {
        header = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1002),
                                    sharedHostWindow(), headerPanelProc, 0);
        state.headerPanelWindow = header;
        SetWindowPos(header, nullptr, 5, 0, width, 49, SWP_NOZORDER);
        ShowWindow(header, SW_SHOWNORMAL);
        BoardHost::open(width, height);
    }

    Place place(int id) const { return placeOf(GetDlgItem(board, id)); }
    bool visible(int id) const { return shows(GetDlgItem(board, id)); }

    // Types into answer field n and presses Enter.
    void answer(int n, const char* text)
    {
        SetWindowTextA(field(n), text);
        keyUp(field(n), VK_RETURN);
        pumpMessages();
    }

    // A click on the header's Hide box.
    void clickHideBox()
    {
        SendDlgItemMessageA(header, kHideBoxId, BM_CLICK, 0, 0);
        pumpMessages();
    }
    bool hideBoxChecked() const
    {
        return SendDlgItemMessageA(header, kHideBoxId, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    std::vector<ControlSnapshot> snapshot() const
    {
        std::vector<ControlSnapshot> all;
        for (HWND child = GetWindow(board, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT))
            all.push_back({GetDlgCtrlID(child), placeOf(child), shows(child)});
        return all;
    }

    HBITMAP picture(int j) const
    {
        return reinterpret_cast<HBITMAP>(
            SendDlgItemMessageA(board, 9900 + j, STM_GETIMAGE, IMAGE_BITMAP, 0));
    }
};
