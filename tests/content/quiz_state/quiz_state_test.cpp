#include <gtest/gtest.h>

#include <cstring>

#include "content/quiz_state.h"

TEST(QuestionList, QuestionAtWalksAndStopsAtTheLastNode)
{
    QuizState state;
    EXPECT_EQ(questionAt(&state, 0), nullptr) << "an empty list has no node";
    appendQuestion(&state, "A1", "", "Q1");
    appendQuestion(&state, "A2", "B2", "Q2");
    ASSERT_NE(questionAt(&state, 0), nullptr);
    EXPECT_STREQ(questionAt(&state, 0)->questionText, "Q1");
    EXPECT_STREQ(questionAt(&state, 1)->answer2, "B2");
    EXPECT_EQ(questionAt(&state, 6), questionAt(&state, 1)) << "past the end gives the last node";
    EXPECT_EQ(questionAt(&state, 1)->prev, questionAt(&state, 0));
    EXPECT_EQ(questionAt(&state, 1)->hint[0], '\0');
}

TEST(QuizState, ConstructionDefaults)
{
    QuizState state;
    EXPECT_STREQ(state.title, "nom du zibel");
    EXPECT_STREQ(state.author, " createur");
    EXPECT_EQ(state.questionCount, 2);
    EXPECT_EQ(state.slotsPerQuestion, 1);
    EXPECT_EQ(state.accentRed, 90);
    EXPECT_EQ(state.accentGreen, 95);
    EXPECT_EQ(state.accentBlue, 150);
    EXPECT_EQ(state.questions.first, nullptr);
}

// Programs without the player's windows, such as the authoring tool when it verifies a build, get
// the record without GDI: it holds no font or brush, not even in the Windows build.
TEST(QuizState, CreatesNoGdiObjectsWithoutThePlayersWindows)
{
    QuizState state;
    EXPECT_EQ(state.counterFont, nullptr);
    EXPECT_EQ(state.titleFont, nullptr);
    EXPECT_EQ(state.accentBrush, nullptr);
    EXPECT_EQ(state.wrongBrush, nullptr);
    EXPECT_EQ(state.anagramBrush, nullptr);
    EXPECT_EQ(state.hintBrush, nullptr);
    EXPECT_EQ(state.questionBrush, nullptr);
}
