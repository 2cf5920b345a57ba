/*
 * Compares a built executable with the quiz and media it was built from, in stages, and stops at
 * the first difference, which it describes in why. It loads the quiz with readQuizExecutable,
 * compares the cipher flag and the re-encoded blocks, then runs the player's readQuiz on the
 * stored blocks and compares the resulting state, and ends with the media. The stages complement
 * each other: the block comparison covers second hints and reward codes beyond the question count,
 * which the comparison with the player's state passes over.
 */
#include "authoring/quiz_verify.h"

#include <cstring>

#include "authoring/quiz_package.h"
#include "content/quiz_reader.h"
#include "content/quiz_state.h"
#include "zibel_settings.h"

namespace {

// have ends at its first zero byte, so a wanted text with a zero byte inside can never match.
bool same(const char* field, const std::string& want, const char* have, std::string& why)
{
    if (want == have)
        return true;
    why = std::string(field) + " reads back as \"" + have + "\", not \"" + want + "\"";
    return false;
}

bool sameNumber(const char* field, int want, int have, std::string& why)
{
    if (want == have)
        return true;
    why = std::string(field) + " reads back as " + std::to_string(have) + ", not " +
          std::to_string(want);
    return false;
}

// The quiz as the player reads it at startup, with this build's built-in block.
bool checkAsPlayerReads(const LoadedQuiz& loaded, const QuizSource& quiz, std::string& why)
{
    QuizState state;
    const StoredBytes builtIn{kBuiltInBlock, kBuiltInBlockSize};
    const StoredBytes package{loaded.blocks.package.data(),
                              static_cast<int>(loaded.blocks.package.size())};
    const StoredBytes codes{loaded.blocks.rewards.data(),
                            static_cast<int>(loaded.blocks.rewards.size())};
    // The lambda below captures nothing and can reach this string only because it is static. It
    // outlives the call, so it is cleared each time, and two checks must not run at once.
    static std::string told;
    told.clear();
    const LoadOutcome outcome =
        readQuiz(&state, builtIn, package, codes, [](const char* message) { told = message; });
    if (outcome != kLoadOk) {
        why = "the player would say \"" + told + "\"";
        return false;
    }
    const int count = static_cast<int>(quiz.questions.size());
    // The chain stops at the first mismatch, so why describes that one and is not overwritten by a
    // later field.
    if (!sameNumber("kind", quiz.kind, state.kind, why) ||
        !sameNumber("the question count", count, state.questionCount, why) ||
        !sameNumber("slots", quiz.slots, state.slotsPerQuestion, why) ||
        !sameNumber("hint_mode", quiz.hintMode, state.hintMode, why) ||
        !sameNumber("colour red", quiz.colour[0], state.accentRed, why) ||
        !sameNumber("colour green", quiz.colour[1], state.accentGreen, why) ||
        !sameNumber("colour blue", quiz.colour[2], state.accentBlue, why) ||
        !same("title", quiz.title.bytes, state.title, why) ||
        !same("author", quiz.author.bytes, state.author, why) ||
        !same("explanation", quiz.explanation.bytes, state.explanation, why) ||
        !same("slot label 1", quiz.slotLabel1.bytes, state.slotLabel1, why) ||
        !same("slot label 2", quiz.slotLabel2.bytes, state.slotLabel2, why))
        return false;
    const int hintTexts = hintTextsPerQuestion(quiz.hintMode);
    int k = 0;
    for (const QuestionNode* node = state.questions.first; node; node = node->next, ++k) {
        // This must come before q is taken, since k indexes quiz.questions. A list that is too
        // short is caught after the loop, where k is the number of nodes seen.
        if (k >= count) {
            why = "the package reads back with more questions than it was given";
            return false;
        }
        const QuizQuestion& q = quiz.questions[k];
        // The expected value follows the package writer: an empty second answer of a two-slot quiz
        // comes back as "-", and in a one-slot quiz the player's field must be empty.
        const std::string second =
            quiz.slots == 2 ? (q.secondAnswer.bytes.empty() ? "-" : q.secondAnswer.bytes) : "";
        const std::string field = "question " + std::to_string(k + 1);
        if (!same((field + " answer").c_str(), q.answer.bytes, node->answer1, why) ||
            !same((field + " second_answer").c_str(), second, node->answer2, why) ||
            !same((field + " text").c_str(), q.text.bytes, node->questionText, why) ||
            !same((field + " hint").c_str(), hintTexts ? q.hint.bytes : "", node->hint, why))
            return false;
    }
    if (!sameNumber("the number of questions in the list", count, k, why))
        return false;

    for (int j = 0; j < count; ++j) {
        // A quiz may have fewer codes than questions, and the places left over must read back
        // empty: with 2 codes and 5 questions, places 3 to 5 are compared with "".
        const std::string want =
            j < static_cast<int>(quiz.rewards.size()) ? quiz.rewards[j].bytes : "";
        if (!same(("reward code " + std::to_string(j + 1)).c_str(), want, state.rewardCodes[j],
                  why))
            return false;
    }
    return true;
}

}  // namespace

bool verifyQuizExecutable(const std::vector<unsigned char>& exe, const QuizSource& quiz,
                          const std::vector<QuestionMedia>& media, std::string& why)
{
    LoadedQuiz loaded;
    if (!readQuizExecutable(exe, loaded, why))
        return false;
    if (loaded.source.enciphered != quiz.enciphered) {
        why = quiz.enciphered ? "the package expands without deciphering"
                              : "the package needs deciphering although it was stored plain";
        return false;
    }
    // Encoding both sides with the same writer makes equivalent forms equal, such as an empty
    // second answer and "-". A mistake in the writer itself would appear on both sides, which is
    // why the player's own reading is checked next.
    if (writePackageBytes(loaded.source) != writePackageBytes(quiz) ||
        writeRewardBytes(loaded.source) != writeRewardBytes(quiz)) {
        why = "the blocks do not read back as they were written";
        return false;
    }
    if (!checkAsPlayerReads(loaded, quiz, why))
        return false;
    for (std::size_t i = 0; i < media.size(); ++i) {
        const QuestionMedia& want = media[i];
        // loaded.media has one entry for each question read back, so media must not have more
        // entries than the quiz has questions.
        const QuestionMedia& have = loaded.media[i];
        if (want.picture != have.picture || want.answerPicture != have.answerPicture ||
            want.clip != have.clip) {
            why = "the media of question " + std::to_string(i + 1) + " do not read back as written";
            return false;
        }
    }
    return true;
}
