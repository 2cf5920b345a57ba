/*
 * Feeds accepted and typed texts to the verdict rule and compares the words it yields. Shared rows
 * cover single cases, then sweeps over text lengths work out the expected word in whole numbers on
 * both sides of each bound. The last tests check plain matching and the way back from a word to
 * its verdict.
 */
#include <gtest/gtest.h>

#include <string>

#include "judge/verdict.h"
#include "tests/judge/verdict/verdict_rows.h"

TEST(JudgeVerdict, Rows)
{
    for (const VerdictRow& row : kVerdictRows)
        EXPECT_STREQ(verdictText(judgeVerdict(row.accepted, row.typed)), row.want)
            << "accepted '" << row.accepted << "', typed '" << row.typed << "'";
}

// The single-precision shares against their whole-number form, at every length, for the typed
// lengths around each bound.
TEST(JudgeVerdict, PartOfTheAnswerBoundsAreStrict)
{
    for (int la = 10; la <= kMaxTextLength; ++la) {
        const std::string accepted(la, 'A');
        for (int bound : {4 * la / 5, 3 * la / 4}) {
            // Stops three bytes short of the full length, because one or two missing bytes are a
            // distance of 1 or 2 and read "Quasiment" or "Presque" instead.
            for (int lt = bound - 1; lt <= bound + 2 && lt <= la - 3; ++lt) {
                const std::string typed(lt, 'A');
                // For 20 bytes, 17 typed give 85 > 80, "Trop court"; 16 give 64 > 60, "Pas loin";
                // 15 give 60, not above 60, "FAUX".
                const char* want = 5 * lt > 4 * la   ? "Trop court"
                                   : 4 * lt > 3 * la ? "Pas loin"
                                                     : "FAUX";
                ASSERT_STREQ(verdictText(judgeVerdict(accepted.c_str(), typed.c_str())), want)
                    << lt << " of " << la << " bytes";
            }
        }
    }
}

TEST(JudgeVerdict, CloseIdeaWhenFiveTimesTheDistanceIsUnderTheLength)
{
    // From 20 on, the smallest distance tried is 3, clear of the words for distances 1 and 2.
    for (int length = 20; length <= kMaxTextLength; ++length) {
        const std::string accepted(length, 'A');
        for (int d = length / 5 - 1; d <= length / 5 + 1; ++d) {
            const std::string typed = std::string(length - d, 'A') + std::string(d, 'B');
            // The literal is split so that the hex escape does not take the following "e" as
            // another digit.
            const char* want = 5 * d < length ? "y a de l'id\xE9"
                                                "e"
                                              : "FAUX";
            ASSERT_STREQ(verdictText(judgeVerdict(accepted.c_str(), typed.c_str())), want)
                << "distance " << d << " over " << length << " bytes";
        }
    }
}

TEST(JudgeVerdict, ExtraBytesAroundTheAnswer)
{
    const std::string accepted = "ABCD";
    // One or two extra bytes would again be judged by distance, so the sweep starts at 3.
    for (int extra = 3; extra <= 30; ++extra) {
        const std::string typed = accepted + std::string(extra, 'X');
        const char* want = extra <= 10 ? "Trop long" : extra <= 20 ? "Pas loin" : "FAUX";
        EXPECT_STREQ(verdictText(judgeVerdict(accepted.c_str(), typed.c_str())), want)
            << extra << " more bytes";
    }
}

TEST(JudgeVerdict, LongestTexts)
{
    std::string accepted(kMaxTextLength, 'A');
    EXPECT_STREQ(verdictText(judgeVerdict(accepted.c_str(), accepted.c_str())), "BRAVO");
    std::string typed = accepted;
    typed[0] = 'B';
    EXPECT_STREQ(verdictText(judgeVerdict(accepted.c_str(), typed.c_str())), "Quasiment");
    // Only 259 bytes are read, as from a 260-byte field.
    EXPECT_STREQ(verdictText(judgeVerdict(accepted.c_str(), (accepted + "ZZZ").c_str())), "BRAVO");
}

TEST(AnswerMatches, TrimsAndFoldsTheTypedTextOnly)
{
    // Both texts are folded but only the typed one is trimmed: "oui " becomes "OUI", which differs
    // from the accepted "OUI " with its space kept.
    struct {
        const char* accepted;
        const char* typed;
        bool want;
    } rows[] = {
        {"Oui", " oui ", true},           {"Oui ", "oui ", false}, {"-", "-", true},
        {"Ch\xE2teau", "CHATEAU", false}, {"", "  ", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(answerMatches(row.accepted, row.typed), row.want)
            << "'" << row.accepted << "' / '" << row.typed << "'";
}

// A status label's text reads back as the verdict that wrote it, and only an exact text does.
TEST(VerdictOfText, ReadsBackEveryVerdictAndNothingElse)
{
    // Walking by value covers every verdict only while these two stay the lowest and highest
    // enumerators, without gaps between them.
    for (int v = static_cast<int>(kVerdictUnanswered); v <= static_cast<int>(kVerdictCloseIdea);
         ++v) {
        const Verdict verdict = static_cast<Verdict>(v);
        EXPECT_EQ(verdictOfText(verdictText(verdict)), verdict) << verdictText(verdict);
    }
    for (const char* other : {"", "bravo", "BRAVO ", " BRAVO", "Faux", "y a de l'idee", "??"})
        EXPECT_EQ(verdictOfText(other), std::nullopt) << "'" << other << "'";
}
