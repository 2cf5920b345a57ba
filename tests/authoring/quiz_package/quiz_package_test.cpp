// The package the builder writes, for every hint mode and slot count, read by the player's own
// parser and turned back into a source; and the writer refusing what the player would refuse or
// read as another quiz.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "authoring/package/quiz_package.h"
#include "authoring/source/quiz_source.h"
#include "content/package_parser.h"
#include "content/quiz_state.h"

namespace {

// Builds a filled quiz of three questions that the tests use whole or change in one place. Hint
// texts follow hintTextsPerQuestion, so a mode that shows fewer hints leaves those fields empty,
// and an expected value can be taken straight from the source.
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
        // The byte E9 is é in code page 1252, so an answer beyond ASCII makes the whole round
        // trip.
        q.answer.bytes = "r\xE9ponse " + std::to_string(k);
        // Question 2 keeps an empty second answer even with two slots, which gives the round trip
        // a used and an unused second slot in the same quiz.
        if (slots == 2 && k != 2)
            q.secondAnswer.bytes = "second " + std::to_string(k);
        if (hintTextsPerQuestion(hintMode) >= 1)
            q.hint.bytes = "indice " + std::to_string(k);
        if (hintTextsPerQuestion(hintMode) == 2)
            q.secondHint.bytes = "autre " + std::to_string(k);
        quiz.questions.push_back(q);
        quiz.rewards.push_back({"code " + std::to_string(k), 0});
    }
    return quiz;
}

// The package as the player reads it, with the reward codes read from the writer's block.
struct PlayerReading {
    QuizState state;
    std::unique_ptr<QuizReading> reading = std::make_unique<QuizReading>();
};

// Fills both halves of the reading, the parsed state and the flags and second hints beside it,
// which sourceFromPlayerReading later needs together. Only the package's result is returned; a
// failure in the reward codes shows just in codes.read.
PackageResult readAsPlayer(const QuizSource& quiz, const std::vector<unsigned char>& bytes,
                           PlayerReading& out)
{
    const PackageResult r = parsePackage(bytes.data(), static_cast<int>(bytes.size()), &out.state,
                                         nullptr, out.reading->secondHints);
    const std::vector<unsigned char> codes = writeRewardBytes(quiz);
    out.reading->package.read = r == kPackageOk;
    // Must come after parsePackage, because the number of codes to read is the questionCount that
    // call left in the state.
    out.reading->codes.read = parseRewardCodes(codes.data(), static_cast<int>(codes.size()),
                                               out.state.questionCount, &out.state) == kPackageOk;
    return r;
}

TEST(QuizPackage, EveryHintModeAndSlotCountReadsBackTheSame)
{
    // A failed ASSERT returns from the whole test, so the modes and slot counts after it are not
    // tried in that run.
    for (int mode = 0; mode <= kLastHintMode; ++mode)
        for (int slots : {1, 2}) {
            SCOPED_TRACE("hint mode " + std::to_string(mode) + ", " + std::to_string(slots) +
                         " slots");
            const QuizSource quiz = sampleQuiz(mode, slots);
            std::vector<unsigned char> bytes;
            std::string why;
            ASSERT_TRUE(writePackageBytes(quiz, bytes, why)) << why;

            PlayerReading player;
            ASSERT_EQ(readAsPlayer(quiz, bytes, player), kPackageOk);
            const QuizState& state = player.state;
            EXPECT_EQ(state.hintMode, mode);
            EXPECT_EQ(state.slotsPerQuestion, slots);
            // Blue is the last part of the sample colour {1, 2, 3}, so a 3 here also shows that
            // the parts were not swapped.
            EXPECT_EQ(state.accentBlue, 3);
            const QuestionNode* node = state.questions.first;
            for (const QuizQuestion& q : quiz.questions) {
                // The list may be shorter than the source; stopping here keeps the lines below
                // from following a null node.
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
            // The loop took one node for each source question, so a node left over would mean the
            // player read more questions than were written.
            EXPECT_EQ(node, nullptr);
            EXPECT_STREQ(state.rewardCodes[2], "code 3");

            QuizSource back;
            ASSERT_TRUE(sourceFromPlayerReading(state, *player.reading, back, why)) << why;
            // An empty string means no difference was found; otherwise the failure prints the text
            // that packageDifference returned.
            EXPECT_EQ(packageDifference(quiz, back), "");
            EXPECT_EQ(back.questions[2].secondHint.bytes, quiz.questions[2].secondHint.bytes);
            std::vector<unsigned char> again;
            ASSERT_TRUE(writePackageBytes(back, again, why)) << why;
            EXPECT_EQ(again, bytes);
        }
}

TEST(QuizPackage, WriterRefusesWhatThePlayerWouldNotReadAsWritten)
{
    // Each row makes one change to a valid quiz and names a part of the reason expected. The
    // numeric rows sit just outside the accepted range where they can: kinds -1 and 4 around 0-3,
    // hint mode 8 after 7, 97 questions after 96.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; a row that
        // needed a captured value would not convert to it.
        void (*change)(QuizSource&);
        const char* why;  // part of the reason
    } cases[] = {
        {"kind -1", [](QuizSource& q) { q.kind = -1; }, "kind -1 is not one of 0-3"},
        {"kind 4", [](QuizSource& q) { q.kind = 4; }, "kind 4 is not one of 0-3"},
        {"hint mode 8", [](QuizSource& q) { q.hintMode = 8; }, "hint mode 8 is not one of 0-7"},
        {"no slots", [](QuizSource& q) { q.slots = 0; }, "neither 1 nor 2"},
        {"three slots", [](QuizSource& q) { q.slots = 3; }, "neither 1 nor 2"},
        {"97 questions", [](QuizSource& q) { q.questions.resize(97, q.questions[0]); },
         "more than 96 questions"},
        {"a text of 260 bytes",
         [](QuizSource& q) { q.questions[1].text.bytes = std::string(260, 't'); },
         "a text is longer than its field"},
        {"the separator in a text", [](QuizSource& q) { q.author.bytes = "A|B"; },
         "author reads back as \"A\", not \"A|B\""},
        {"the separator in a second hint",
         [](QuizSource& q) { q.questions[2].secondHint.bytes = "x|"; }, "the player would"},
    };
    for (const Case& c : cases) {
        // The quiz is built afresh for each row, so changes do not pile up. Mode 3 with two slots
        // is written without complaint in the test above, which leaves the row's change as the
        // cause of the refusal.
        QuizSource quiz = sampleQuiz(3, 2);
        c.change(quiz);
        std::vector<unsigned char> bytes;
        std::string why;
        EXPECT_FALSE(writePackageBytes(quiz, bytes, why)) << c.name;
        // Matching the reason keeps a row from passing because the writer refused it for something
        // else.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

TEST(QuizPackage, RewardBlockHoldsOneLineForEachQuestion)
{
    // The number of codes and the number of questions vary apart from each other, since the
    // block's line count follows the questions. One code for three questions gives "A" and two
    // empty lines; three codes for two questions lose the last. In "C|D" the bar is ordinary text,
    // unlike in the package's author field.
    struct Case {
        std::vector<std::string> codes;
        int questions;
        std::string bytes;
    } cases[] = {
        {{}, 2, "\r\n\r\n"},
        {{"A"}, 1, "A\r\n"},
        {{"A", "", "C|D"}, 3, "A\r\n\r\nC|D\r\n"},
        {{"A"}, 3, "A\r\n\r\n\r\n"},         // the player shows nothing for the higher scores
        {{"A", "B", "C"}, 2, "A\r\nB\r\n"},  // nor does it ever read a code past the last score
    };
    for (const Case& c : cases) {
        QuizSource quiz = sampleQuiz(0, 1);
        // The sample has three questions and no row asks for more, so this only ever shortens the
        // list.
        quiz.questions.resize(static_cast<std::size_t>(c.questions));
        quiz.rewards.clear();
        for (const std::string& code : c.codes)
            quiz.rewards.push_back({code, 0});
        const std::vector<unsigned char> bytes = writeRewardBytes(quiz);
        // The raw bytes are compared before parsing, so a writer and a parser that were wrong in
        // the same way would still be caught.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
        QuizState state;
        ASSERT_EQ(parseRewardCodes(bytes.data(), static_cast<int>(bytes.size()), c.questions,
                                   &state),
                  kPackageOk);
        // Scores past the last given code must read as empty strings. The size is tested before
        // c.codes[j] is touched, because a row may hold fewer codes than questions.
        for (int j = 0; j < c.questions; ++j)
            EXPECT_EQ(state.rewardCodes[j], j < static_cast<int>(c.codes.size()) ? c.codes[j] : "")
                << c.bytes << ", code " << j + 1;
    }
}

}  // namespace
