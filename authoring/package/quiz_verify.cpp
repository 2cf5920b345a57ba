/*
 * Reads a finished executable back and compares it with what was asked for, stopping at the first
 * mismatch. verifyQuizExecutable first needs a reading that the player accepts, then checks how
 * the blocks were stored, then the quiz and its codes through packageDifference, and last the
 * media bytes.
 */
#include "authoring/package/quiz_verify.h"

#include "authoring/base/cp1252.h"
#include "authoring/package/quiz_package.h"

bool verifyQuizExecutable(const std::vector<unsigned char>& exe, const QuizSource& quiz,
                          const std::vector<QuestionMedia>& media, std::string& why)
{
    LoadedQuiz loaded;
    if (!readQuizExecutable(exe, loaded, why))
        return false;
    if (loaded.outcome != kLoadOk) {
        why = "the player would say \"" + cp1252ToUtf8(loadOutcomeMessage(loaded.outcome)) + "\"";
        return false;
    }
    const QuizReading& reading = loaded.reading;
    // Comparing the contents cannot show this, since a plain and an enciphered block can yield the
    // same texts.
    if (reading.package.deciphered != quiz.enciphered ||
        reading.codes.deciphered != quiz.enciphered) {
        why = quiz.enciphered ? "a block reads without deciphering"
                              : "a block needs deciphering although it was stored plain";
        return false;
    }
    QuizSource back;
    std::string odd;
    // The result and odd go unused: back is filled in either case, and packageDifference decides.
    sourceFromPlayerReading(loaded.state, reading, back, odd);
    const std::string difference = packageDifference(quiz, back);
    if (!difference.empty()) {
        why = difference;
        return false;
    }
    for (std::size_t i = 0; i < media.size(); ++i) {
        const QuestionMedia& want = media[i];
        const QuestionMedia& have = loaded.media[i];
        if (want.picture != have.picture || want.answerPicture != have.answerPicture ||
            want.clip != have.clip) {
            why = "the media of question " + std::to_string(i + 1) + " do not read back as written";
            return false;
        }
    }
    return true;
}
