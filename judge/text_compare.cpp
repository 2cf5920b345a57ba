/*
 * Supplies the byte-wise steps of a judgement: cleaning a text in place, measuring distance,
 * comparing letters and searching one text in another. Bytes are compared exactly, so a caller
 * that wants case ignored folds both texts first. The distance table belongs to the caller and is
 * overwritten by editDistance and sameLetters alike.
 */
#include "judge/text_compare.h"

#include <cstring>

namespace {

constexpr unsigned char kSpace = 32;

int boundedLength(const char* text)
{
    int length = 0;
    while (length < kMaxTextLength && text[length] != '\0')
        ++length;
    return length;
}

}  // namespace

void trimSpaces(char* text)
{
    int i = static_cast<int>(std::strlen(text)) - 1;
    // The byte at index 0 is left to the leading-space pass below.
    while (i > 0 && static_cast<unsigned char>(text[i]) == kSpace) {
        text[i] = '\0';
        --i;
    }
    // For a text of spaces only, the pass above leaves one space; lead is then 1 and the move
    // brings the terminator to index 0.
    std::size_t lead = 0;
    while (static_cast<unsigned char>(text[lead]) == kSpace)
        ++lead;
    if (lead > 0)
        std::memmove(text, text + lead, std::strlen(text + lead) + 1);
}

void foldToUpper(char* text)
{
    // Read as unsigned, because where char is signed no byte would ever reach 224.
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p != 0; ++p)
        if ((*p >= 'a' && *p <= 'z') || *p >= 224)
            *p = static_cast<unsigned char>(*p - 32);
}

int editDistance(const char* a, const char* b, EditDistanceTable& table)
{
    const int la = boundedLength(a);
    const int lb = boundedLength(b);
    if (la == 0)
        return lb;
    if (lb == 0)
        return la;
    // Cell [r][c] is the distance between the first r bytes of a and the first c of b. Leftovers
    // of an earlier call do no harm, as each cell is written before it is read.
    auto& d = table.cells;
    for (int r = 0; r <= la; ++r)
        d[r][0] = r;
    for (int c = 0; c <= lb; ++c)
        d[0][c] = c;
    for (int r = 1; r <= la; ++r) {
        for (int c = 1; c <= lb; ++c) {
            // An exchange of neighbours costs two: "AB" against "BA" gives 2.
            const int cost = a[r - 1] == b[c - 1] ? 0 : 1;
            int best = d[r - 1][c] + 1;
            if (d[r][c - 1] + 1 < best)
                best = d[r][c - 1] + 1;
            if (d[r - 1][c - 1] + cost < best)
                best = d[r - 1][c - 1] + cost;
            d[r][c] = best;
        }
    }
    return d[la][lb];
}

void sortBytes(char* text)
{
    const int length = static_cast<int>(std::strlen(text));
    if (length < 2)
        return;
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int k = 0; k + 1 < length; ++k) {
            const signed char x = static_cast<signed char>(text[k]);
            const signed char y = static_cast<signed char>(text[k + 1]);
            // Strictly greater: exchanging equal bytes would keep the outer loop running forever.
            if (x > y) {
                text[k] = static_cast<char>(y);
                text[k + 1] = static_cast<char>(x);
                exchanged = true;
            }
        }
    }
}

bool sameLetters(const char* a, const char* b, EditDistanceTable& table)
{
    // Sorting works on copies, so the caller's texts keep their order.
    char sortedA[kTextSize];
    char sortedB[kTextSize];
    copyText(sortedA, a);
    copyText(sortedB, b);
    sortBytes(sortedA);
    sortBytes(sortedB);
    return editDistance(sortedA, sortedB, table) == 0;
}

int containmentTest(char (&first)[kTextSize], char (&second)[kTextSize])
{
    int m = boundedLength(first);
    int n = boundedLength(second);
    int sign = 1;
    // Texts of equal length stay in place and keep sign 1.
    if (n < m) {
        char scratch[kTextSize];
        std::memcpy(scratch, first, kTextSize);
        std::memcpy(first, second, kTextSize);
        std::memcpy(second, scratch, kTextSize);
        const int t = m;
        m = n;
        n = t;
        sign = -1;
    }
    const char* shortText = first;
    const char* longText = second;

    // Stays 1 only when the short text is empty and the loop never runs.
    int result = 1;
    int i = 0;  // position in the long text
    int j = 0;  // position in the short text; 0 whenever a new run is sought
    while (result == 1 && j < m) {
        if (i >= n) {
            result = 0;
            break;
        }
        while (i < n && longText[i] != shortText[0])
            ++i;
        if (i >= n) {
            result = 0;
            break;
        }
        int k = 0;
        while (j < m && i < n && longText[i] == shortText[j]) {
            ++k;
            ++i;
            ++j;
        }
        // For "AB" in "AAB", the first run matches one byte and stops at i = 1; the next run
        // starts there and matches both, giving 2.
        if (k == m)
            result = 2;
        else
            j = 0;  // the next run starts where this one broke off, not one byte after its start
    }
    return result * sign;
}

int countWords(const char* text)
{
    // Each separator counts, even next to another: "L'EAU" gives 2, two spaces in a row add 2, and
    // an empty text gives 1.
    int count = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
        if (c == '\'' || c == ' ' || c == '-') {
            ++count;
        } else if (c == '!') {
            // Without this stop, the two steps of p would jump over the terminator.
            if (p[1] == '\0')
                break;
            ++p;  // the byte after an exclamation mark is not looked at
        }
    }
    return count + 1;
}
