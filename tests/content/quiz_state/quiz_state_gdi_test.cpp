// The fonts and brushes that the record creates and deletes, checked with real GDI.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "content/quiz_state.h"

namespace {

// A member pointer names the brush, so one table serves any record: state.*b.field reads it.
struct BrushCase {
    const char* name;
    BrushHandle QuizState::*field;
    // COLORREF holds red in its low byte, so the hex in a failure message reads backwards:
    // RGB(255, 100, 0) prints as 64ff.
    COLORREF colour;
};

const BrushCase kBrushes[] = {
    {"accentBrush", &QuizState::accentBrush, RGB(90, 95, 150)},
    {"wrongBrush", &QuizState::wrongBrush, RGB(255, 0, 0)},
    {"anagramBrush", &QuizState::anagramBrush, RGB(255, 100, 0)},
    {"hintBrush", &QuizState::hintBrush, RGB(255, 203, 38)},
    {"questionBrush", &QuizState::questionBrush, RGB(255, 255, 192)},
};

// Copies the handle values without taking ownership; the record still deletes the objects. The
// order helps to read a failure: 0 to 2 are the fonts, with the board font at 2, and 3 to 7 are
// the brushes in table order.
std::vector<HGDIOBJ> ownedObjects(const QuizState& state)
{
    std::vector<HGDIOBJ> objects = {state.counterFont, state.titleFont, state.boardFont};
    for (const BrushCase& b : kBrushes)
        objects.push_back(state.*b.field);
    return objects;
}

}  // namespace

TEST(QuizStateGdi, CodePageIs1252)
{
    // Every text of the program is code page 1252; the ANSI functions must agree.
    EXPECT_EQ(GetACP(), 1252u);
}

TEST(QuizStateGdi, ConstructorCreatesTheSharedBrushesInTheirColours)
{
    QuizState state;
    for (const BrushCase& b : kBrushes) {
        SCOPED_TRACE(b.name);
        HBRUSH brush = state.*b.field;
        // The type is asserted first, so a null or stale handle stops the test here instead of
        // giving misleading differences in the attributes.
        ASSERT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
        LOGBRUSH info = {};
        ASSERT_EQ(GetObjectA(brush, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(info.lbColor, b.colour)
            << std::hex << "have " << info.lbColor << ", want " << b.colour;
    }
    EXPECT_EQ(state.boardFont, nullptr) << "the board creates its own font";
}

TEST(QuizStateGdi, ConstructorCreatesTheCounterAndTitleFonts)
{
    QuizState state;
    struct {
        const char* name;
        HFONT font;
        // GDI takes a positive height as the cell height and a negative one as the character
        // height, so 25 and -15 measure different things.
        LONG height;
        LONG weight;
        BYTE italic;
        // Empty means that no face was requested, which leaves the choice to GDI.
        const char* face;
    } cases[] = {
        {"counterFont", state.counterFont, 25, 400, FALSE, "Arial"},
        {"titleFont", state.titleFont, -15, 700, TRUE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(GetObjectType(c.font), static_cast<DWORD>(OBJ_FONT));
        LOGFONTA info = {};
        ASSERT_GT(GetObjectA(c.font, sizeof info, &info), 0);
        EXPECT_EQ(info.lfHeight, c.height);
        EXPECT_EQ(info.lfWeight, c.weight);
        EXPECT_EQ(info.lfItalic, c.italic);
        EXPECT_EQ(info.lfUnderline, 0);
        EXPECT_EQ(info.lfWidth, 0);
        EXPECT_EQ(info.lfCharSet, 0);
        EXPECT_STREQ(info.lfFaceName, c.face);
    }
}

TEST(QuizStateGdi, DestructorDeletesEveryObjectIncludingTheBoardFont)
{
    struct {
        const char* name;
        bool withBoardFont;
    } cases[] = {{"board built", true}, {"board never built", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* state = new QuizState;
        // The test creates this font in place of the board and hands it over: from here the record
        // owns it, and the test must not delete it.
        if (c.withBoardFont) {
            LOGFONTA font = {};
            font.lfHeight = 15;
            font.lfWeight = 100;
            state->boardFont = CreateFontIndirectA(&font);
            ASSERT_NE(state->boardFont, nullptr);
        }
        appendQuestion(state, "a", "", "q");
        // The handles are copied before the delete, since the record's fields cannot be read
        // afterwards.
        std::vector<HGDIOBJ> objects = ownedObjects(*state);
        delete state;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // The entry at index 2 is null when no board font was created, and there is nothing to
            // check.
            if (objects[i] == nullptr)
                continue;
            // GetObjectType returns 0 for a handle that no longer names an object.
            EXPECT_EQ(GetObjectType(objects[i]), 0u) << "object " << i << " is still alive";
        }
    }
}
