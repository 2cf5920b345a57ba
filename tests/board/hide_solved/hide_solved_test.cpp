// The header's Hide box on the real board of a picture quiz whose rows are all 260 high
// (hide_pictures.rc): solved cells give up their pictures, full rows close, and unchecking brings
// everything back where it was built.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "tests/board/support/grid_host_win.h"
#include "tests/support/gui_objects_win.h"

namespace {

void solve(GridHost& host, std::initializer_list<int> questions)
{
    const bool twoSlots = host.state.slotsPerQuestion == 2;
    for (int j : questions) {
        host.answer(twoSlots ? 2 * j - 1 : j, ("reponse " + std::to_string(j)).c_str());
        if (twoSlots)
            host.answer(2 * j, ("second " + std::to_string(j)).c_str());
    }
}

int top(const GridHost& host, int id)
{
    return host.place(id).y;
}

COLORREF screenColour(HWND control, int x, int y)
{
    HDC screen = GetDC(control);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(control, screen);
    return colour;
}

// Does the screen show, at the centre of picture static 9900 + j, the pixel of its bitmap there?
bool screenShowsPicture(const GridHost& host, int j)
{
    HWND picture = GetDlgItem(host.board, 9900 + j);
    RECT client;
    GetClientRect(picture, &client);
    const int x = client.right / 2, y = client.bottom / 2;
    const COLORREF shown = screenColour(picture, x, y);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, host.picture(j));
    // The bitmap is centred in the static's client area, which its border makes 2 pixels smaller.
    const COLORREF wanted = GetPixel(memory, x + 1, y + 1);
    SelectObject(memory, old);
    DeleteDC(memory);
    return shown == wanted;
}

}  // namespace

TEST(HideSolved, SixQuestionsFirstRowClosesAndComesBack)
{
    ScratchDirectory scratch;
    GridHost host({kKindPicture, 1, 0, 6});
    // Low enough that the second row's pictures are mostly out of sight until the first closes.
    host.open(910, 400);
    EXPECT_EQ(top(host, 9901), 5);
    EXPECT_EQ(top(host, 9904), 335);
    EXPECT_EQ(top(host, 4001), 275);
    EXPECT_EQ(top(host, 4004), 605);
    EXPECT_EQ(host.state.contentHeight, 665);
    const std::vector<ControlSnapshot> built = host.snapshot();

    solve(host, {1, 2, 3});
    EXPECT_EQ(host.snapshot(), built) << "nothing moves while the box is unchecked";
    host.clickHideBox();
    ASSERT_TRUE(host.hideBoxChecked());
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE("question " + std::to_string(j));
        EXPECT_FALSE(host.visible(9900 + j));
        EXPECT_EQ(top(host, 4000 + j), 15);
        EXPECT_EQ(top(host, 5000 + j), 34);
        EXPECT_EQ(top(host, 2000 + j), 17);
        // Painted where they now stand: the field's white and the status label's green, along
        // their top rows, clear of the text.
        for (int x = 3; x < 258; x += 12) {
            EXPECT_EQ(screenColour(host.field(j), x, 2), GetSysColor(COLOR_WINDOW)) << x;
            EXPECT_EQ(screenColour(GetDlgItem(host.board, 5000 + j), x, 2), RGB(0, 255, 0)) << x;
        }
    }
    for (int j = 4; j <= 6; ++j) {
        SCOPED_TRACE("question " + std::to_string(j));
        EXPECT_TRUE(host.visible(9900 + j));
        EXPECT_EQ(top(host, 9900 + j), 75);
        EXPECT_EQ(top(host, 4000 + j), 345);
        EXPECT_TRUE(screenShowsPicture(host, j)) << "painted where it now stands";
    }
    EXPECT_EQ(host.state.contentHeight, 405);
    SCROLLINFO bar = {};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE;
    GetScrollInfo(host.board, SB_VERT, &bar);
    EXPECT_EQ(bar.nMax, 403) << "the scroll range follows the content";

    host.clickHideBox();
    EXPECT_EQ(host.snapshot(), built);
    EXPECT_EQ(host.state.contentHeight, 665);
}

// Each case solves some questions, with the box checked before or after, and looks at the layout.
TEST(HideSolved, WhatHidesAndWhatCloses)
{
    struct Case {
        const char* name;
        GridQuiz quiz;
        std::vector<int> solvedFirst;  // before the box is checked
        std::vector<int> solvedAfter;  // while it is checked
        std::vector<int> hidden;
        int contentBefore, contentAfter;
        std::vector<std::pair<int, int>> tops;  // control id, its y afterwards
        bool uncheck = false;                   // the box is unchecked at the end
        std::vector<int> slotLabelTops = {};    // both labels of each row, in creation order
        std::vector<std::pair<int, const char*>> typedAfter = {};  // answer n, its text, typed
                                                                   // while the box is checked
        std::vector<int> hintsShown = {};  // the hint labels that show at the end
    } cases[] = {
        {"a lone solved cell hides without closing its row",
         {kKindPicture, 1, 0, 6},
         {},
         {2},
         {2},
         665,
         665,
         {{9901, 5}, {9902, 5}, {4001, 275}, {4002, 15}, {4003, 275}, {9904, 335}, {4004, 605}}},
        {"a seventh question's row never closes",
         {kKindPicture, 1, 0, 7},
         {},
         {7},
         {7},
         995,
         995,
         {{9907, 665}, {4007, 675}}},
        {"closing in hint mode 5 moves later cells and their hint labels by R + 65",
         {kKindPicture, 1, 5, 6},
         {1, 2, 3},
         {},
         {1, 2, 3},
         825,
         500,
         {{9904, 90}, {8004, 406}, {4004, 360}, {5004, 379}, {2004, 362}, {4001, 15}},
         false,
         {},
         {},
         {4, 5, 6}},
        {"a row whose last cell is solved while the box is checked closes at its verdict",
         {kKindPicture, 1, 0, 6},
         {1, 2},
         {3},
         {1, 2, 3},
         665,
         405,
         {{9904, 75}, {4004, 345}}},
        {"two slots: a closed row takes its slot labels up with its fields",
         {kKindPicture, 2, 0, 6},
         {1, 2, 3},
         {},
         {1, 2, 3},
         665,
         405,
         {{4001, 15}, {4002, 34}, {4007, 345}},
         false,
         {17, 37, 347, 367}},
        {"two slots: the slot labels follow a lone hidden first cell",
         {kKindPicture, 2, 0, 6},
         {1},
         {},
         {1},
         665,
         665,
         {{4001, 15}, {4003, 275}},
         false,
         {17, 37, 607, 627}},
        {"two slots: unchecking brings the slot labels back",
         {kKindPicture, 2, 0, 6},
         {1, 2, 3},
         {},
         {},
         665,
         665,
         {{4001, 275}, {4007, 605}},
         true,
         {277, 297, 607, 627}},
        {"hint mode 2: a hidden cell solved again shows no hint",
         {kKindPicture, 1, 2, 6},
         {1, 2, 3},
         {},
         {1, 2, 3},
         825,
         500,
         {{4001, 15}, {4004, 360}},
         false,
         {},
         {{1, "autre chose"}, {1, "reponse 1"}},
         {}},
        {"hint mode 2: unchecking shows no hint of a cell made wrong while hidden",
         {kKindPicture, 1, 2, 6},
         {1, 2, 3},
         {},
         {},
         825,
         825,
         {{4001, 275}, {8001, 321}, {4004, 685}},
         true,
         {},
         {{1, "autre chose"}},
         {2, 3}},
        {"hint mode 2: unchecking shows the hint of a cell solved again while hidden",
         {kKindPicture, 1, 2, 6},
         {1, 2, 3},
         {},
         {},
         825,
         825,
         {{8001, 321}},
         true,
         {},
         {{1, "autre chose"}, {1, "reponse 1"}},
         {1, 2, 3}},
        {"hint mode 6: unchecking shows none of the hints it never shows",
         {kKindPicture, 1, 6, 6},
         {1, 2, 3},
         {},
         {},
         825,
         825,
         {},
         true,
         {},
         {},
         {}},
        {"hint mode 4: the hints shown once all is right leave hidden cells alone",
         {kKindPicture, 1, 4, 6},
         {1, 2, 3},
         {4, 5, 6},
         {1, 2, 3, 4, 5, 6},
         825,
         175,
         {{4004, 100}},
         false,
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        GridHost host(c.quiz);
        host.open(910, 700);
        EXPECT_EQ(host.state.contentHeight, c.contentBefore);
        for (int j : c.solvedFirst)
            solve(host, {j});
        host.clickHideBox();
        for (int j : c.solvedAfter)
            solve(host, {j});
        for (const auto& [n, text] : c.typedAfter)
            host.answer(n, text);
        if (c.uncheck)
            host.clickHideBox();
        for (int j = 1; j <= c.quiz.count; ++j) {
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), j) != c.hidden.end();
            EXPECT_EQ(host.visible(9900 + j), !hidden) << "picture " << j;
            EXPECT_TRUE(host.visible(4000 + j)) << "field " << j;
            if (c.quiz.hintMode > 1) {
                const bool shown = std::find(c.hintsShown.begin(), c.hintsShown.end(), j) !=
                                   c.hintsShown.end();
                EXPECT_EQ(host.visible(8000 + j), shown) << "hint label " << j;
            }
        }
        for (const auto& [id, y] : c.tops)
            EXPECT_EQ(top(host, id), y) << "control " << id;
        if (!c.slotLabelTops.empty()) {
            std::vector<int> slotTops;
            for (HWND label : childrenWithId(host.board, 156))
                slotTops.push_back(placeOf(label).y);
            EXPECT_EQ(slotTops, c.slotLabelTops);
        }
        EXPECT_EQ(host.state.contentHeight, c.contentAfter);
    }
}

TEST(HideSolved, AHiddenCellMadeWrongShowsItsVerdictAndStaysHidden)
{
    ScratchDirectory scratch;
    GridHost host({kKindPicture, 1, 0, 6});
    host.open(910, 700);
    solve(host, {1, 2, 3});
    host.clickHideBox();
    host.answer(2, "autre chose");
    EXPECT_EQ(host.status(2), "FAUX");
    EXPECT_FALSE(host.visible(9902));
    EXPECT_EQ(top(host, 4002), 15);
    EXPECT_EQ(top(host, 4004), 345) << "the closed row stays closed";
    EXPECT_EQ(itemText(host.header, kCounterLabelId), " 2 / 6");
}

// The board is scrolled to its bottom first, so every relayout also moves the scroll position.
TEST(HideSolved, TogglingReturnsTheSameLayoutAndLeaksNothing)
{
    ScratchDirectory scratch;
    GridHost host({kKindPicture, 1, 5, 7});
    host.open(910, 400);
    solve(host, {1, 2, 3, 5});
    SendMessageA(host.board, WM_VSCROLL, SB_BOTTOM, 0);
    pumpMessages();
    HBITMAP pictures[8];
    for (int j = 1; j <= 7; ++j)
        pictures[j] = host.picture(j);
    // The first closing pulls the position up to the shorter content's end, where it then stays.
    host.clickHideBox();
    host.clickHideBox();
    const std::vector<ControlSnapshot> unchecked = host.snapshot();
    host.clickHideBox();
    const std::vector<ControlSnapshot> checked = host.snapshot();
    ASSERT_NE(checked, unchecked);
    host.clickHideBox();
    const GuiObjectCounts before = guiObjectCounts();

    for (int round = 0; round < 100; ++round) {
        host.clickHideBox();
        ASSERT_EQ(host.snapshot(), checked) << "round " << round;
        host.clickHideBox();
        ASSERT_EQ(host.snapshot(), unchecked) << "round " << round;
    }
    const GuiObjectCounts after = guiObjectCounts();
    EXPECT_LE(after.gdi, before.gdi);
    EXPECT_LE(after.user, before.user);
    host.resize(700, 300);
    SendMessageA(host.board, WM_VSCROLL, SB_TOP, 0);
    pumpMessages();
    for (int j = 1; j <= 7; ++j)
        EXPECT_EQ(host.picture(j), pictures[j]) << "picture " << j << " is never loaded again";
}

// The package parser refuses more than 96 questions; the relayout holds to that limit whatever
// the record says.
TEST(HideSolved, NeverLooksPastNinetySixQuestions)
{
    ScratchDirectory scratch;
    GridHost host({kKindPicture, 2, 5, 120});
    for (int k = 0; k < 120; ++k)
        questionAt(&host.state, k)->solved = 1;
    host.open();
    const std::vector<ControlSnapshot> built = host.snapshot();
    const int height = host.state.contentHeight;
    host.clickHideBox();
    EXPECT_FALSE(host.visible(9996));
    EXPECT_EQ(host.state.cellState[96], 2) << "the 32nd row closes";
    EXPECT_EQ(host.state.contentHeight, height - 3 * 325 - 29 * 65);
    host.clickHideBox();
    EXPECT_EQ(host.snapshot(), built);
    EXPECT_EQ(host.state.contentHeight, height);
}
