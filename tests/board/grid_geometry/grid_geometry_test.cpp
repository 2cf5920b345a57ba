// Where the grid puts each cell and its controls, from the cell's number, the slots, the kind and
// the row's pictures.
#include <gtest/gtest.h>

#include "board/grid_geometry.h"

// Found by argument lookup, so they stand beside ControlPlace in the global namespace.
static bool operator==(const ControlPlace& a, const ControlPlace& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Lets gtest print a failed comparison as a position and a size.
static std::ostream& operator<<(std::ostream& out, const ControlPlace& p)
{
    return out << "(" << p.x << "," << p.y << ") " << p.width << "x" << p.height;
}

TEST(GridGeometry, CellsFillRowsOfThreeLeftToRight)
{
    // Question numbers start at 1, so 96 lands in column (96 - 1) % 3 = 2 and row (96 - 1) / 3 =
    // 31. Columns stand 290 apart, and two slots push a cell 60 further right.
    struct {
        int j, column, row, oneSlotX, twoSlotX;
    } cases[] = {
        {1, 0, 0, 46, 106}, {2, 1, 0, 336, 396},   {3, 2, 0, 626, 686},
        {4, 0, 1, 46, 106}, {96, 2, 31, 626, 686},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.j);
        EXPECT_EQ(gridColumn(c.j), c.column);
        EXPECT_EQ(gridRow(c.j), c.row);
        EXPECT_EQ(cellLeft(gridColumn(c.j), 1), c.oneSlotX);
        EXPECT_EQ(cellLeft(gridColumn(c.j), 2), c.twoSlotX);
    }
}

TEST(GridGeometry, KindsPlaceTheAnswerArea)
{
    struct {
        int kind;
        int top;  // answer area of a row at y = 5 whose pictures are 195 high
        int fieldX, fieldWidth;
    } cases[] = {
        {1, 210, 46, 260},
        {2, 5, 66, 240},
        {3, 215, 66, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const CellKindLayout* layout = cellKindLayout(c.kind);
        // An unknown kind gives null, so a failure here must stop the test before the layout is
        // dereferenced.
        ASSERT_NE(layout, nullptr);
        // Kind 1 starts 10 below the picture, 5 + 195 + 10 = 210, and kind 2 at the row's own top.
        // Kind 3 agrees with its hostHeight instead of the picture's height: 5 + 200 + 10 = 215.
        EXPECT_EQ(answerTop(*layout, 5, 195), c.top);
        const AnswerPlaces one = answerPlaces(*layout, 46, c.top, 1, 1);
        EXPECT_EQ(one.field, (ControlPlace{c.fieldX, c.top, c.fieldWidth, 20}));
        EXPECT_EQ(one.status, (ControlPlace{c.fieldX, c.top + 19, c.fieldWidth, 20}));
    }
    for (int kind : {0, 4, -1, 255})
        EXPECT_EQ(cellKindLayout(kind), nullptr) << kind;
    EXPECT_EQ(cellKindLayout(3)->hostHeight, 200);
    EXPECT_EQ(cellKindLayout(2)->hostHeight, 0);
}

TEST(GridGeometry, TwoSlotsShareTheAnswerArea)
{
    const CellKindLayout& picture = *cellKindLayout(1);
    const AnswerPlaces first = answerPlaces(picture, 106, 210, 2, 1);
    const AnswerPlaces second = answerPlaces(picture, 106, 210, 2, 2);
    // The field reaches 106 + 201 = 307 while its status starts at 306, so they overlap by one
    // pixel. The second slot sits 19 lower, one less than a field's height, which overlaps the
    // same way.
    EXPECT_EQ(first.field, (ControlPlace{106, 210, 201, 20}));
    EXPECT_EQ(first.status, (ControlPlace{306, 210, 60, 20}));
    EXPECT_EQ(second.field, (ControlPlace{106, 229, 201, 20}));
    EXPECT_EQ(second.status, (ControlPlace{306, 229, 60, 20}));
    EXPECT_EQ(slotLabelPlace(1, 210), (ControlPlace{4, 212, 95, 20}));
    EXPECT_EQ(slotLabelPlace(2, 210), (ControlPlace{3, 232, 95, 20}));
    // The label ends at 78 + 27 = 105, one pixel short of the cell's left edge.
    EXPECT_EQ(numberLabelPlace(106, 210), (ControlPlace{78, 212, 27, 17}));
}

TEST(GridGeometry, PicturesAreCentredWithTruncatingHalves)
{
    struct {
        int w, h, rowHeight;
        ControlPlace want;
    } cases[] = {
        {260, 195, 195, {46, 5, 260, 195}},
        {260, 195, 260, {46, 37, 260, 195}},  // 65 / 2 truncates to 32
        {195, 260, 260, {78, 5, 195, 260}},
        {260, 0, 195, {46, 102, 260, 0}},  // a missing picture
        {260, 0, 0, {46, 5, 260, 0}},
        {259, 1, 4, {46, 6, 259, 1}},
    };
    // Both directions halve the spare room separately: a picture 195 wide gets x = 46 + 65 / 2 =
    // 78, and one 0 high in a 195 row gets y = 5 + 195 / 2 = 102.
    for (const auto& c : cases)
        EXPECT_EQ(picturePlace(46, 5, c.rowHeight, c.w, c.h), c.want)
            << c.w << "x" << c.h << " in a row " << c.rowHeight << " high";
    const int heights[][3] = {{195, 260, 195}, {0, 0, 0}, {0, 0, 120}};
    EXPECT_EQ(rowHeightOf(heights[0]), 260);
    EXPECT_EQ(rowHeightOf(heights[1]), 0);
    EXPECT_EQ(rowHeightOf(heights[2]), 120);
}

TEST(GridGeometry, HintLabelsAddToTheBandAndToTheClosing)
{
    for (int mode = 0; mode <= 7; ++mode) {
        SCOPED_TRACE(mode);
        // Hint labels begin at mode 2. They add 80 to the answer band but only 65, the label's own
        // height, to what a closing row gives back.
        const bool labels = mode > 1;
        EXPECT_EQ(answerBandHeight(mode), labels ? 140 : 60);
        EXPECT_EQ(closingAmount(260, mode), labels ? 325 : 260);
    }
    EXPECT_EQ(hintLabelPlace(46, 210), (ControlPlace{46, 256, 260, 65}));
}

TEST(GridGeometry, WordCountHint)
{
    // Apostrophes and hyphens split words, so the last answer counts l, arc, en and ciel. An empty
    // answer still counts as one word.
    struct {
        const char* answer;
        const char* text;
    } cases[] = {
        {"trois mots ici", "en 3 mots"},
        {"un", "en 1 mot"},
        {"", "en 1 mot"},
        {"l'arc-en-ciel", "en 4 mots"},
    };
    for (const auto& c : cases) {
        char text[32];
        wordCountHint(c.answer, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.answer;
    }
    // Six bytes hold five characters and the terminator, so the final "mots" is lost.
    char small[6];
    wordCountHint("a b c", small, sizeof small);
    EXPECT_STREQ(small, "en 3 ") << "cut to the buffer";
}
