/*
 * Judges a typed answer by normalising copies of both texts and trying rules from exact to loose;
 * the first that fits decides. The order matters: the containment search may exchange the
 * workspace texts, so it runs last and the rules after it use only the lengths and distance taken
 * before.
 */
#include "judge/verdict.h"

#include <cstring>

namespace {

// Shared by the two-argument judgeVerdict and answerMatches; each call overwrites the last one's
// contents.
JudgeWorkspace moduleWorkspace;

void normalise(const char* accepted, const char* typed, JudgeWorkspace& w)
{
    copyText(w.typed, typed);
    trimSpaces(w.typed);
    foldToUpper(w.typed);
    copyText(w.accepted, accepted);
    foldToUpper(w.accepted);
}

}  // namespace

const char* verdictText(Verdict verdict)
{
    switch (verdict) {
    case kVerdictUnanswered: return "?";
    case kVerdictRight: return "BRAVO";
    case kVerdictWrong: return "FAUX";
    case kVerdictAnagram: return "Anagramme";
    case kVerdictOneOff: return "Quasiment";
    case kVerdictTwoOff: return "Presque";
    case kVerdictTooShort: return "Trop court";
    case kVerdictTooLong: return "Trop long";
    case kVerdictNotFar: return "Pas loin";
    case kVerdictCloseIdea:
        // The literal is split because a hex escape takes every hex digit that follows, and "e" is
        // one.
        return "y a de l'id\xE9"
               "e";
    }
    return "FAUX";
}

std::optional<Verdict> verdictOfText(const char* text)
{
    // Relies on the enumerators having consecutive values.
    for (int v = static_cast<int>(kVerdictUnanswered); v <= static_cast<int>(kVerdictCloseIdea);
         ++v) {
        const Verdict verdict = static_cast<Verdict>(v);
        if (std::strcmp(text, verdictText(verdict)) == 0)
            return verdict;
    }
    return std::nullopt;
}

Verdict judgeVerdict(const char* accepted, const char* typed, JudgeWorkspace& w)
{
    normalise(accepted, typed, w);
    const int la = static_cast<int>(std::strlen(w.accepted));
    const int lt = static_cast<int>(std::strlen(w.typed));

    // Answers of up to three bytes get no hints.
    if (la <= 3) {
        if (lt == 0)
            return kVerdictUnanswered;
        return std::strcmp(w.accepted, w.typed) == 0 ? kVerdictRight : kVerdictWrong;
    }

    if (lt == 0)
        return kVerdictUnanswered;
    const int d = editDistance(w.accepted, w.typed, w.table);
    if (d == 0)
        return kVerdictRight;
    // Before the distance words, so that two exchanged letters read as an anagram.
    if (sameLetters(w.accepted, w.typed, w.table))
        return kVerdictAnagram;
    if (d == 1)
        return kVerdictOneOff;
    if (d == 2)
        return kVerdictTwoOff;

    // Neither text is empty here, so the result is 2, -2 or 0.
    const int c = containmentTest(w.accepted, w.typed);
    if (c == -2) {
        // The typed text is a part of the accepted answer. The share is taken in single precision;
        // both bounds are strict.
        if (la <= 9)
            return kVerdictWrong;
        // With 20 accepted bytes, 17 typed give 85 and "Trop court", 16 give exactly 80 and "Pas
        // loin", and 15 give exactly 75 and "FAUX".
        const float share = static_cast<float>(100 * lt) / static_cast<float>(la);
        if (share > 80.0f)
            return kVerdictTooShort;
        if (share > 75.0f)
            return kVerdictNotFar;
        return kVerdictWrong;
    }
    if (c == 2) {
        // The accepted answer lies inside a longer typed text; here the extra length equals d.
        const int extra = lt - la;
        if (extra > 20)
            return kVerdictWrong;
        // Up to 10 extra bytes read as too long, 11 to 20 as not far.
        return extra <= 10 ? kVerdictTooLong : kVerdictNotFar;
    }
    const int longer = la > lt ? la : lt;
    // At distance 3, a longer text of 16 bytes gives 81.25 and passes; 15 bytes give exactly 80
    // and fail.
    const float likeness = static_cast<float>(100 * (longer - d)) / static_cast<float>(longer);
    return likeness > 80.0f ? kVerdictCloseIdea : kVerdictWrong;
}

Verdict judgeVerdict(const char* accepted, const char* typed)
{
    return judgeVerdict(accepted, typed, moduleWorkspace);
}

bool answerMatches(const char* accepted, const char* typed)
{
    normalise(accepted, typed, moduleWorkspace);
    // Two empty texts match here, whereas judgeVerdict calls an empty typed text unanswered.
    return std::strcmp(moduleWorkspace.accepted, moduleWorkspace.typed) == 0;
}
