// Every label whose text the player itself fixes, rather than the quiz, holds that text on one line
// in its own font. A label too narrow or too low for its text wraps it or cuts it: " Code :" showing
// one dot, "10." losing its point. The texts are measured in the player's real windows, as startup
// makes them, so the check follows whichever fonts the system offers.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "app/header_panel_win.h"
#include "app/main_window_win.h"
#include "app/startup_win.h"
#include "board/board_ids.h"
#include "judge/verdict.h"
#include "tests/board/support/board_host_win.h"
#include "zibel_settings.h"

namespace {

// The columns that `text` inks when drawn from x = 0 in the DC's font; right < left when it inks none.
// A glyph's advance often includes blank columns, so the ink is narrower than the extent.
struct InkColumns {
    int left, right;
};
InkColumns inkColumns(HDC like, const std::string& text, int extent, int height)
{
    const int margin = 8;  // room for ink outside the advance (an italic overhang)
    const int width = extent + 2 * margin;
    HDC dc = CreateCompatibleDC(like);
    HBITMAP bitmap = CreateCompatibleBitmap(like, width, height);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, GetCurrentObject(like, OBJ_FONT));
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, margin, 0, text.c_str(), static_cast<int>(text.size()));
    InkColumns ink = {width, -1};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
                ink.left = std::min(ink.left, x - margin);
                ink.right = std::max(ink.right, x - margin);
            }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

// Success when the label shows `text` whole on one line in its own font (a static given no font
// draws in the system font). A static breaks its text at spaces when the text is wider than the
// label, so a text with a space must be no wider than the label; and wherever the label's alignment
// puts the text, its ink must lie inside the label, down to the baseline (a descender may be cut).
testing::AssertionResult holdsOnOneLine(HWND label, const std::string& text)
{
    if (label == nullptr)
        return testing::AssertionFailure() << "no label for \"" << text << "\"";
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0));
    HDC dc = GetDC(label);
    HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const InkColumns ink = inkColumns(dc, text, extent.cx, metrics.tmHeight);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);

    RECT client;
    GetClientRect(label, &client);
    const int width = client.right;
    int start = 0;
    switch (GetWindowLongA(label, GWL_STYLE) & SS_TYPEMASK) {
    case SS_RIGHT: start = width - extent.cx; break;
    case SS_CENTER: start = (width - extent.cx) / 2; break;
    default: break;
    }
    const bool breaks = text.find(' ') != std::string::npos && extent.cx > width;
    const bool inside = start + ink.left >= 0 && start + ink.right < width;
    if (!breaks && inside && metrics.tmAscent <= client.bottom)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "\"" << text << "\" takes " << extent.cx << " px, inks " << start + ink.left << " to "
           << start + ink.right << ", rises " << metrics.tmAscent << " px; label "
           << GetDlgCtrlID(label) << " has " << width << " x " << client.bottom;
}

// The player as startup builds it: a 96-question text quiz with the build's link and footer.
class FixedLabels : public testing::Test {
protected:
    static void SetUpTestSuite() { registerMainWindowClass(GetModuleHandleA(nullptr)); }

    void SetUp() override
    {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        createSharedObjects();
        quizState->kind = kKindText;
        quizState->questionCount = kMaxQuestions;
        addQuestions(quizState, kMaxQuestions);
        copyText(quizState->linkText, kLinkTextSetting);
        copyText(quizState->footerText, kFooterTextSetting);
        window = createMainWindow(instance, quizState);
        ASSERT_NE(window, nullptr);
        createPanes(instance, window, quizState);
        ASSERT_NE(headerPanelHandle, nullptr);
        ASSERT_NE(boardHandle, nullptr);
        showPlayer(window);
        pumpMessages();
    }

    void TearDown() override
    {
        shutdownPlayer(window);
        DestroyWindow(window);
        pumpMessages();
    }

    ScratchDirectory scratch;  // the board looks for a progress file in the current folder
    HWND window = nullptr;
};

}  // namespace

TEST_F(FixedLabels, HeaderLabelsHoldTheirTexts)
{
    HWND panel = headerPanelHandle;
    EXPECT_TRUE(holdsOnOneLine(GetDlgItem(panel, kByLabelId), "Par :"));
    EXPECT_TRUE(holdsOnOneLine(GetDlgItem(panel, kCodeLabelId), " Code :"));
    EXPECT_TRUE(holdsOnOneLine(GetDlgItem(panel, kLinkLabelId), kLinkTextSetting));
    // Every count the counter can show for the largest quiz.
    for (int solved = 0; solved <= kMaxQuestions; ++solved) {
        char counter[32];
        wsprintfA(counter, " %d / %d", solved, kMaxQuestions);
        EXPECT_TRUE(holdsOnOneLine(GetDlgItem(panel, kCounterLabelId), counter));
    }
}

TEST_F(FixedLabels, RowNumbersAndVerdictsHoldTheirTexts)
{
    const std::vector<HWND> numbers = childrenWithId(boardHandle, kNumberLabelId);
    ASSERT_EQ(numbers.size(), static_cast<size_t>(kMaxQuestions));
    for (int j = 1; j <= kMaxQuestions; ++j)
        EXPECT_TRUE(holdsOnOneLine(numbers[j - 1], std::to_string(j) + "."));

    const Verdict verdicts[] = {kVerdictUnanswered, kVerdictRight,   kVerdictWrong,
                                kVerdictAnagram,    kVerdictOneOff,  kVerdictTwoOff,
                                kVerdictTooShort,   kVerdictTooLong, kVerdictNotFar,
                                kVerdictCloseIdea};
    for (Verdict verdict : verdicts)
        EXPECT_TRUE(holdsOnOneLine(GetDlgItem(boardHandle, statusLabelId(kMaxQuestions)),
                                   verdictText(verdict)));
}

TEST_F(FixedLabels, FooterHoldsTheBuildsText)
{
    EXPECT_TRUE(holdsOnOneLine(GetDlgItem(window, kFooterLabelId), kFooterTextSetting));
}

TEST(WindowFrame, TitleBarButtonsHaveTheirSymbolFont)
{
    // The system draws the minimise, maximise and close symbols as letters of Marlett; in any
    // other font they read as "0", "1" and "r".
    HFONT marlett = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET, 0, 0,
                                0, 0, "Marlett");
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, marlett);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    DeleteObject(marlett);
    EXPECT_STREQ(face, "Marlett");
}
