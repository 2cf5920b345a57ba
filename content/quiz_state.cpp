/*
 * Builds and tears down the quiz record and keeps its question list. The record owns its brushes,
 * fonts and nodes, and the destructor releases them. Nodes join at the tail, so the list keeps the
 * order of the appendQuestion calls, and questionAt finds them by counting from the head.
 */
#include "content/quiz_state.h"

#include <cstring>
#include <new>

#include "content/gdi.h"

QuizState* quizState = nullptr;

// Cuts a text that is too long and treats null as empty: a 25-byte field takes at most 24 bytes
// and its zero.
void copyText(char* field, std::size_t fieldSize, const char* text)
{
    if (fieldSize == 0)
        return;
    std::size_t n = 0;
    if (text != nullptr)
        while (n + 1 < fieldSize && text[n] != '\0')
            ++n;
    if (n > 0)
        std::memcpy(field, text, n);
    field[n] = '\0';
}

// Construction follows a fixed order: list, fonts, texts, colour, slots, cell states, verdict
// brushes, media folder. Everything not named starts zeroed.
QuizState::QuizState()
{
    // Wipes the whole object, so members must be plain data; one with its own constructor would
    // lose what that had set up. boardFont stays zero here, though the destructor passes it on.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    questions.first = nullptr;
    questions.last = nullptr;
    counterFont = createCounterFont();
    titleFont = createTitleFont();
    kind = kKindText;
    copyText(title, "nom du zibel");
    copyText(author, " createur");
    questionCount = 2;
    accentRed = 90;
    accentGreen = 95;
    accentBlue = 150;
    accentBrush = createSolidBrush(accentRed, accentGreen, accentBlue);
    slotsPerQuestion = 1;
    hintMode = 0;
    allHintsShown = 0;
    for (int& c : cellState)
        c = 0;
    wrongBrush = createSolidBrush(kWrongColour);
    anagramBrush = createSolidBrush(kAnagramColour);
    hintBrush = createSolidBrush(kHintColour);
    questionBrush = createSolidBrush(kQuestionColour);
    mediaFolder[0] = '\0';
}

QuizState::~QuizState()
{
    deleteBrush(accentBrush);
    deleteBrush(wrongBrush);
    deleteBrush(anagramBrush);
    deleteBrush(hintBrush);
    deleteBrush(questionBrush);
    deleteFont(titleFont);
    deleteFont(boardFont);
    deleteFont(counterFont);
    QuestionNode* node = questions.first;
    while (node != nullptr) {
        // Read before the delete, since the node's memory is gone afterwards.
        QuestionNode* next = node->next;
        delete node;
        node = next;
    }
    questions.first = nullptr;
    questions.last = nullptr;
}

void appendQuestion(QuizState* state, const char* answer1, const char* answer2,
                    const char* questionText)
{
    // If memory runs out, the list stays as it was. questionCount is not touched here in either
    // case; the caller sets it.
    QuestionNode* node = new (std::nothrow) QuestionNode();
    if (node == nullptr)
        return;
    copyText(node->answer1, answer1);
    copyText(node->answer2, answer2);
    copyText(node->questionText, questionText);
    node->hint[0] = '\0';
    node->solved = 0;
    node->prev = state->questions.last;
    node->next = nullptr;
    if (state->questions.last != nullptr)
        state->questions.last->next = node;
    if (state->questions.first == nullptr)
        state->questions.first = node;
    state->questions.last = node;
}

QuestionNode* questionAt(QuizState* state, int k)
{
    QuestionNode* node = state->questions.first;
    if (node == nullptr)
        return nullptr;
    // A k past the end gives the last node rather than null, so null means an empty list.
    for (int step = 0; step < k && node->next != nullptr; ++step)
        node = node->next;
    return node;
}
