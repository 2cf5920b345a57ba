// The judge and the score counter on a board dialog made from the player's template 1001, with the
// answer fields, status labels, hint labels and picture statics the board cells would hold, and the
// header panel's own procedure on template 1002, which answers the board's messages. No quiz is
// published, so the panel makes no controls of its own: it holds only the counter (32) and the code
// field (30) made here.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/header_panel_win.h"
#include "board/answer_judge_win.h"
#include "board/score_counter_win.h"
#include "content/quiz_state.h"
#include "tests/judge/verdict/verdict_rows.h"

namespace {

// TRUE on WM_INITDIALOG lets the dialog manager set the default focus; FALSE leaves the other
// messages to default handling. Nothing here reacts to a changed edit field, so judging happens
// when a test calls type.
INT_PTR CALLBACK emptyDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

struct Question {
    const char* answer1;
    const char* answer2;  // "" with one slot
    const char* hint;
};

class Board {
public:
    Board(int slots, int hintMode, const std::vector<Question>& questions)
    {
        state_.slotsPerQuestion = slots;
        state_.hintMode = hintMode;
        state_.kind = kKindPicture;
        state_.questionCount = static_cast<int>(questions.size());
        for (int k = 0; k < state_.questionCount; ++k) {
            appendQuestion(&state_, questions[k].answer1, questions[k].answer2, "question");
            copyText(questionAt(&state_, k)->hint, questions[k].hint);
            wsprintfA(state_.rewardCodes[k], "CODE%d", k + 1);
        }
        HINSTANCE module = GetModuleHandleA(nullptr);
        top_ = CreateWindowExA(0, "Static", "judge test", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700,
                               nullptr, nullptr, module, nullptr);
        board_ = CreateDialogParamA(module, MAKEINTRESOURCEA(1001), top_, emptyDialogProc, 0);
        header_ = CreateDialogParamA(module, MAKEINTRESOURCEA(1002), top_, headerPanelProc, 0);
        state_.headerPanelWindow = header_;
        state_.boardWindow = board_;
        makeStatic(header_, 32, " 0 / 0", 0);
        makeStatic(header_, 30, "      ", 0);
        for (int q = 1; q <= state_.questionCount; ++q) {
            makeStatic(board_, 8000 + q, "2 mots", 0);  // hint labels start hidden
            makeStatic(board_, 9900 + q, "", WS_VISIBLE | SS_BITMAP);
            for (int s = 1; s <= slots; ++s) {
                const int n = (q - 1) * slots + s;
                CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 20 * n, 100, 20, board_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(4000 + n)), module,
                                nullptr);
                makeStatic(board_, 5000 + n, "?", WS_VISIBLE);
            }
        }
    }
    ~Board() { DestroyWindow(top_); }

    QuizState& state() { return state_; }
    HWND window() const { return board_; }

    // Types text into answer field n and judges it, as Enter does.
    void type(int n, const char* text)
    {
        SetDlgItemTextA(board_, 4000 + n, text);
        judgeAnswer(&state_, board_, 4000 + n);
    }
    std::string status(int n) const { return textOf(board_, 5000 + n); }
    std::string hintText(int q) const { return textOf(board_, 8000 + q); }
    bool hintShown(int q) const
    {
        // Reads the style bit because IsWindowVisible also looks at the parents, and the top
        // window is hidden.
        return (GetWindowLongA(GetDlgItem(board_, 8000 + q), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    std::string counter() const { return textOf(header_, 32); }
    std::string code() const { return textOf(header_, 30); }
    // Planting a text that the counter would not write itself reveals whether a later judgement
    // rewrote it.
    void setCounter(const char* text) { SetDlgItemTextA(header_, 32, text); }

private:
    static void makeStatic(HWND parent, int id, const char* text, DWORD style)
    {
        CreateWindowExA(0, "Static", text, WS_CHILD | style, 0, 0, 100, 20, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleA(nullptr), nullptr);
    }
    static std::string textOf(HWND parent, int id)
    {
        char text[kTextSize] = "";
        GetDlgItemTextA(parent, id, text, sizeof text);
        return text;
    }

    QuizState state_;
    HWND top_ = nullptr;
    HWND board_ = nullptr;
    HWND header_ = nullptr;
};

// One slot per question, so field n belongs to question n and its answer is entry n - 1.
std::vector<Question> tenQuestions()
{
    std::vector<Question> questions;
    static const char* const answers[] = {"PARIS", "LYON",  "NICE",   "BREST", "LILLE",
                                          "METZ",  "TOURS", "NANTES", "REIMS", "DIJON"};
    for (const char* answer : answers)
        questions.push_back({answer, "", "indice"});
    return questions;
}

}  // namespace

TEST(AnswerJudge, CodePageIs1252)
{
    EXPECT_EQ(GetACP(), 1252u);
}

// The board's judge writes the same words as the shared rule, row for row.
TEST(AnswerJudge, StatusLabelShowsTheVerdictOfEveryRow)
{
    // A new board for each row makes the verdict start from "?", independent of the row before.
    for (const VerdictRow& row : kVerdictRows) {
        Board board(1, 0, {{row.accepted, "", ""}});
        board.type(1, row.typed);
        EXPECT_EQ(board.status(1), row.want)
            << "accepted '" << row.accepted << "', typed '" << row.typed << "'";
    }
}

TEST(AnswerJudge, UnchangedVerdictDoesNotRecount)
{
    Board board(1, 2, tenQuestions());
    board.type(1, "");  // "?" stays "?"
    EXPECT_EQ(board.counter(), " 0 / 0") << "an empty field under '?' must not recount";
    board.type(1, "paris");
    EXPECT_EQ(board.status(1), "BRAVO");
    EXPECT_EQ(board.counter(), " 1 / 10");
    board.setCounter("marker");
    board.type(1, " PARIS ");  // another text, the same verdict
    EXPECT_EQ(board.counter(), "marker");
    // Field 2 goes from "?" to "Anagramme", which recounts and replaces the marker although the
    // score is still 1.
    board.type(2, "LYNO");  // the unchanged-verdict stop is per field
    EXPECT_EQ(board.status(2), "Anagramme");
    EXPECT_EQ(board.counter(), " 1 / 10");
}

TEST(ScoreCounter, CountsCodesAndFallsBack)
{
    Board board(1, 0, tenQuestions());
    board.type(1, "PARIS");
    EXPECT_EQ(board.code(), "CODE1");
    board.type(2, "LYON");
    board.type(3, "NICE");
    EXPECT_EQ(board.counter(), " 3 / 10");
    EXPECT_EQ(board.code(), "CODE3");
    // The score follows the labels, not solved. Two labels remain right, so CODE2 shows although
    // question 2 is the one now wrong: the code depends on how many are right, not on which.
    board.type(2, "LYONS");  // a right answer made wrong: back one level
    EXPECT_EQ(board.counter(), " 2 / 10");
    EXPECT_EQ(board.code(), "CODE2");
    EXPECT_EQ(questionAt(&board.state(), 1)->solved, 1) << "solved is never reset";
    const char* const answers[] = {"PARIS", "LYON",  "NICE",   "BREST", "LILLE",
                                   "METZ",  "TOURS", "NANTES", "REIMS", "DIJON"};
    // Question 2 turns right again and 4 to 10 are added, while 1 and 3 keep the verdict they had.
    for (int q = 1; q <= 10; ++q)
        board.type(q, answers[q - 1]);
    EXPECT_EQ(board.counter(), " 10 / 10");
    EXPECT_EQ(board.code(), "CODE10");
    for (int q = 1; q <= 10; ++q)
        board.type(q, "");
    EXPECT_EQ(board.counter(), " 0 / 10");
    EXPECT_EQ(board.code(), "      ") << "six spaces, not an empty text";
}

TEST(ScoreCounter, TwoSlotQuestionsCountWhenBothLabelsAreRight)
{
    Board board(2, 2, {{"ROMEO", "JULIETTE", "v"}, {"TRISTAN", "-", "w"}});
    board.type(1, "ROMEO");
    // Field 2 is the second slot of question 1. One right label of two leaves the score, solved
    // and the hint as they were.
    board.type(2, "JULIE");
    EXPECT_EQ(board.status(1), "BRAVO");
    EXPECT_EQ(board.status(2), "FAUX") << "a part of an answer under 10 bytes gets no hint";
    EXPECT_EQ(board.counter(), " 0 / 2");
    EXPECT_EQ(questionAt(&board.state(), 0)->solved, 0);
    EXPECT_FALSE(board.hintShown(1));
    board.type(2, "juliette");
    EXPECT_EQ(board.counter(), " 1 / 2");
    EXPECT_EQ(questionAt(&board.state(), 0)->solved, 1);
    EXPECT_TRUE(board.hintShown(1));

    // The unused second slot holds "-", which the board fills in before judging it.
    board.type(4, "-");
    EXPECT_EQ(board.status(4), "BRAVO");
    EXPECT_EQ(questionAt(&board.state(), 1)->solved, 0) << "the first slot is still empty";
    // Field 3 is the first slot of question 2 and the last label missing; the order in which the
    // two slots are filled does not matter.
    board.type(3, "Tristan");
    EXPECT_EQ(board.counter(), " 2 / 2");
    EXPECT_EQ(board.code(), "CODE2");
    EXPECT_EQ(questionAt(&board.state(), 1)->solved, 1);
}

// In mode 4 the hints wait for the whole board, not for their own question. allHintsShown records
// that state and falls back to 0 as soon as a label stops being right.
TEST(AnswerJudge, ModeFourShowsEveryHintWhenEveryLabelIsRight)
{
    Board board(2, 4, {{"ROMEO", "JULIETTE", ""}, {"TRISTAN", "ISEUT", ""}});
    board.type(1, "ROMEO");
    board.type(2, "JULIETTE");
    board.type(3, "TRISTAN");
    EXPECT_FALSE(board.hintShown(1)) << "three of four labels read BRAVO";
    EXPECT_FALSE(board.hintShown(2));
    EXPECT_EQ(board.state().allHintsShown, 0);
    board.type(4, "iseut");
    EXPECT_TRUE(board.hintShown(1));
    EXPECT_TRUE(board.hintShown(2));
    EXPECT_EQ(board.state().allHintsShown, 1);

    // Field 4 belongs to question 2, since (4 - 1) / 2 + 1 = 2 in whole numbers, so label 2 is
    // hidden and label 1 stays.
    board.type(4, "ISEULT");  // only the question judged loses its label
    EXPECT_EQ(board.status(4), "Quasiment");
    EXPECT_EQ(board.state().allHintsShown, 0);
    EXPECT_TRUE(board.hintShown(1));
    EXPECT_FALSE(board.hintShown(2));
    board.type(4, "ISEUT");
    EXPECT_TRUE(board.hintShown(2));
    EXPECT_EQ(board.state().allHintsShown, 1);
}

TEST(AnswerJudge, MissingAnswerPictureLeavesTheQuestionPicture)
{
    Board board(1, 1, tenQuestions());
    HWND picture = GetDlgItem(board.window(), 9901);
    // This rectangle differs from the 0, 0, 100, 20 that the static was created with, so a judge
    // that moved or resized it, even back to those values, would be noticed.
    MoveWindow(picture, 10, 20, 200, 150, FALSE);
    board.type(1, "PARIS");  // this executable carries no "IMG" 10401
    RECT rect;
    GetWindowRect(picture, &rect);
    // GetWindowRect gives screen coordinates; mapping its two corners into the board makes them
    // comparable with the MoveWindow values.
    MapWindowPoints(HWND_DESKTOP, board.window(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 150);
    // The question counts as solved even though no answer picture could be shown.
    EXPECT_EQ(questionAt(&board.state(), 0)->solved, 1);
}
