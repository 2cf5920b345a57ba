// Revealing the answer picture when a question is solved, on the real grid of a picture quiz
// whose rows are 260, 195 and 0 high (answer_picture.rc): the loaded picture replaces the question
// picture, centred on it in a box as high as the question's own row, and the replaced bitmap is
// deleted.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/board/support/grid_host_win.h"

namespace {

bool isBitmap(HBITMAP bitmap)
{
    BITMAP info;
    return bitmap != nullptr && GetObjectA(bitmap, sizeof info, &info) != 0;
}

std::string answerOf(int q)
{
    return "reponse " + std::to_string(q);
}

}  // namespace

TEST(AnswerPicture, SolvingRevealsItCentredInTheBoxOfItsRow)
{
    struct {
        int mode;
        int question;
        int rowTop;  // hint labels in mode 3 make the first row's answer band taller
        int cellX;
    } rows[] = {{1, 4, 335, 46}, {3, 4, 415, 46}, {1, 6, 335, 626}};
    for (const auto& row : rows) {
        const int q = row.question;
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << ", question " << q);
        ScratchDirectory scratch;
        GridHost host({kKindPicture, 1, row.mode, 9});
        host.open();
        EXPECT_EQ(host.place(9900 + q), (Place{row.cellX, row.rowTop, 260, 195}));
        HBITMAP question = host.picture(q);
        ASSERT_TRUE(isBitmap(question));

        // The square fits the 260 x 195 box of the second row by its height.
        host.answer(q, answerOf(q).c_str());
        EXPECT_EQ(host.place(9900 + q), (Place{row.cellX + 32, row.rowTop, 195, 195}));
        EXPECT_FALSE(isBitmap(question)) << "the question picture is deleted";
        HBITMAP revealed = host.picture(q);
        EXPECT_TRUE(isBitmap(revealed));
        EXPECT_EQ(host.visible(8000 + q), row.mode == 3) << "mode 3 shows the hint label too";

        // A wrong answer leaves the answer picture; solving again loads a fresh copy.
        host.answer(q, "faux");
        EXPECT_EQ(host.picture(q), revealed);
        host.answer(q, answerOf(q).c_str());
        EXPECT_TRUE(isBitmap(host.picture(q)));
        EXPECT_NE(host.picture(q), revealed);
        EXPECT_FALSE(isBitmap(revealed)) << "the previous copy is deleted";
        EXPECT_EQ(host.place(9900 + q), (Place{row.cellX + 32, row.rowTop, 195, 195}));
    }
}

TEST(AnswerPicture, NothingChangesWithoutAPictureOrInAMediaCell)
{
    struct {
        int kind;
        int question;
        Place place;
    } rows[] = {
        {kKindPicture, 1, {78, 5, 195, 260}},  // no "IMG" 10401: the tall question picture stays
        {kKindAudio, 4, {46, 65, 0, 0}},       // the host static of a media cell
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        ScratchDirectory scratch;
        GridHost host({row.kind, 1, 1, 6});
        host.open();
        HBITMAP before = host.picture(row.question);
        host.answer(row.question, answerOf(row.question).c_str());
        EXPECT_EQ(host.status(row.question), "BRAVO");
        EXPECT_EQ(host.picture(row.question), before);
        EXPECT_EQ(before != nullptr, row.kind == kKindPicture);
        EXPECT_EQ(host.place(9900 + row.question), row.place);
        EXPECT_EQ(questionAt(&host.state, row.question - 1)->solved, 1);
    }
}
