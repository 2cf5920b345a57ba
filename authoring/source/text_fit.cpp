/*
 * Finds the header and row texts that are too wide for the label that shows them. It first lists
 * each text with its font table and the room it has, then measures them in turn and warns about
 * those that exceed it. A quiz of kind 0 adds its question texts to the list; the others stop at
 * the header.
 */
#include "authoring/source/text_fit.h"

#include <vector>

#include "authoring/base/cp1252.h"
#include "authoring/source/fonts/player_fonts.h"

namespace {

struct Room {
    int question;  // from 1; 0 for a header field
    const char* field;
    // Points into the quiz given to checkTextFit, so a Room must not outlive it.
    const SourceText* text;
    const unsigned char (*advance)[256];
    int width;
    const char* where;
};

}  // namespace

int textWidth(const unsigned char (&advance)[256], const std::string& text)
{
    int width = 0;
    for (char c : text)
        width += advance[static_cast<unsigned char>(c)];
    return width;
}

void checkTextFit(const QuizSource& quiz, Diagnostics& d)
{
    std::vector<Room> rooms = {
        {0, "title", &quiz.title, &kTitleFontAdvance, kTitleLabelWidth, "the title label"},
        {0, "author", &quiz.author, &kGuiFontAdvance, kAuthorLabelWidth, "the author label"},
    };
    for (const SourceText& code : quiz.rewards)
        rooms.push_back(
            {0, "rewards", &code, &kGuiFontAdvance, kCodeFieldTextWidth, "the reward code field"});
    // Only text rows show the question text; grids show pictures and clips instead.
    if (quiz.kind == 0)
        for (std::size_t i = 0; i < quiz.questions.size(); ++i)
            rooms.push_back({static_cast<int>(i) + 1, "text", &quiz.questions[i].text,
                             &kBoardFontAdvance, kQuestionTextWidth, "its row's label"});

    for (const Room& r : rooms) {
        const int width = textWidth(*r.advance, r.text->bytes);
        if (width <= r.width)
            continue;
        d.warning(quiz.file, r.text->line,
                  fieldPrefix(r.question, r.field) + "'" + cp1252ToUtf8(r.text->bytes) + "' is " +
                      std::to_string(width) + " pixels wide, but " + r.where + " shows " +
                      std::to_string(r.width) + ": the player cuts it off");
    }
}
