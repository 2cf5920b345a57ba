// The package the builder writes, for every hint mode and slot count, read by the player's own
// parser and by the tool's reader (which extract uses).
#include <gtest/gtest.h>

#include <string>

#include "authoring/quiz_package.h"
#include "authoring/quiz_source.h"
#include "content/package_parser.h"
#include "content/quiz_state.h"

namespace {

QuizSource sampleQuiz(int hintMode, int slots)
{
    QuizSource quiz;
    quiz.title.bytes = "Titre";
    quiz.author.bytes = "Auteur";
    quiz.explanation.bytes = "Explication";
    quiz.slotLabel1.bytes = "Un";
    quiz.slotLabel2.bytes = "Deux";
    quiz.kind = kKindPicture;
    quiz.slots = slots;
    quiz.hintMode = hintMode;
    quiz.colour = {1, 2, 3};
    for (int k = 1; k <= 3; ++k) {
        QuizQuestion q;
        q.text.bytes = "question " + std::to_string(k);
        q.answer.bytes = "r\xE9ponse " + std::to_string(k);
        if (slots == 2 && k != 2)
            q.secondAnswer.bytes = "second " + std::to_string(k);
        if (hintTextsPerQuestion(hintMode) >= 1)
            q.hint.bytes = "indice " + std::to_string(k);
        if (hintTextsPerQuestion(hintMode) == 2)
            q.secondHint.bytes = "autre " + std::to_string(k);
        quiz.questions.push_back(q);
    }
    return quiz;
}

TEST(QuizPackage, EveryHintModeAndSlotCountReadsBackTheSame)
{
    for (int mode = 0; mode <= kMaxHintMode; ++mode)
        for (int slots : {1, 2}) {
            SCOPED_TRACE("hint mode " + std::to_string(mode) + ", " + std::to_string(slots) +
                         " slots");
            const QuizSource quiz = sampleQuiz(mode, slots);
            const std::vector<unsigned char> bytes = writePackageBytes(quiz);

            QuizState state;
            ASSERT_EQ(parsePackage(bytes.data(), static_cast<int>(bytes.size()), &state),
                      kPackageOk);
            EXPECT_EQ(state.hintMode, mode);
            EXPECT_EQ(state.slotsPerQuestion, slots);
            EXPECT_EQ(state.accentBlue, 3);
            const QuestionNode* node = state.questions.first;
            for (const QuizQuestion& q : quiz.questions) {
                ASSERT_NE(node, nullptr);
                EXPECT_EQ(node->answer1, q.answer.bytes);
                // An unused second slot goes to the player as its "-" mark.
                EXPECT_EQ(node->answer2, slots == 1                     ? ""
                                         : q.secondAnswer.bytes.empty() ? "-"
                                                                        : q.secondAnswer.bytes);
                EXPECT_EQ(node->questionText, q.text.bytes);
                EXPECT_EQ(node->hint, q.hint.bytes);
                node = node->next;
            }
            EXPECT_EQ(node, nullptr);

            QuizSource back;
            std::string why;
            ASSERT_TRUE(readPackageBytes(bytes, back, why)) << why;
            EXPECT_EQ(writePackageBytes(back), bytes);
            EXPECT_EQ(back.questions[2].secondHint.bytes, quiz.questions[2].secondHint.bytes);
        }
}

TEST(QuizPackage, ReaderRefusesPackagesThatEndEarly)
{
    const std::vector<unsigned char> whole = writePackageBytes(sampleQuiz(3, 2));
    for (std::size_t length = 0; length < whole.size(); ++length) {
        QuizSource back;
        std::string why;
        EXPECT_FALSE(readPackageBytes({whole.begin(), whole.begin() + length}, back, why))
            << length << " bytes";
        EXPECT_NE(why.find("ends"), std::string::npos) << why;
    }
}

TEST(QuizPackage, RewardLinesKeepEveryCode)
{
    struct Case {
        std::vector<std::string> codes;
        std::string bytes;
    };
    const Case cases[] = {
        {{}, "\r\n"},  // an empty block would not expand: one empty line stands for none
        {{"A"}, "A\r\n"},
        {{"A", "", "C|D"}, "A\r\n\r\nC|D\r\n"},
        {{"A", ""}, "A\r\n\r\n"},
    };
    for (const Case& c : cases) {
        QuizSource quiz;
        for (const std::string& code : c.codes)
            quiz.rewards.push_back({code, 0});
        const std::vector<unsigned char> bytes = writeRewardBytes(quiz);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
        QuizSource back;
        readRewardBytes(bytes, back);
        ASSERT_EQ(back.rewards.size(), c.codes.size()) << c.bytes;
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(back.rewards[i].bytes, c.codes[i]);
    }
}

}  // namespace
