// The grid cells of the picture, audio and video kinds on the real board, with the question
// pictures this executable carries (grid_pictures.rc): where each control stands, what it shows,
// and what restored answers do to it.
#include <gtest/gtest.h>
#include <windows.h>

#include "board/progress_file_win.h"
#include "tests/board/support/grid_host_win.h"
#include "tests/support/message_box_catcher_win.h"

namespace {

// A control identifier and the rectangle that control should have on the board.
struct Expected {
    int id;
    Place place;
};

// Carries on after a mismatch, so one run reports every misplaced control with its identifier.
void expectPlaces(const GridHost& host, const std::vector<Expected>& rows)
{
    for (const Expected& row : rows)
        EXPECT_EQ(host.place(row.id), row.place) << "control " << row.id;
}

// Gives the size as a Place at the origin, so that it compares directly with the expected
// rectangles. A null or unreadable bitmap gives all zeros.
Place bitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0)
        return {0, 0, 0, 0};
    return {0, 0, info.bmWidth, info.bmHeight};
}

// Every call of the picture loader, with the number of picture statics the board had then.
struct PictureLoad {
    int id;
    int statics;
    bool operator==(const PictureLoad& o) const { return id == o.id && statics == o.statics; }
};
// Lets gtest print the two numbers when the lists of loads differ, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const PictureLoad& p)
{
    return out << p.id << " with " << p.statics << " statics";
}
// Shared by the whole program: every board opened in any test adds to it, so a test that reads it
// has to clear it first.
std::vector<PictureLoad> pictureLoads;

}  // namespace

// These names belong to the linker's --wrap option: calls to loadPicture from other object files
// land in the __wrap_ function, and the __real_ name leads to the original. The mangled name
// spells out the parameter types, so a change to the loader's signature must be made in both names
// and in the linker option. The C linkage keeps the compiler from mangling them a second time.
extern "C" HBITMAP __real__Z11loadPictureP11HINSTANCE__iii(HINSTANCE, int, int, int);
// Notes the identifier and the number of picture statics before the real load, then passes the
// call on unchanged, so the boards still get their pictures.
extern "C" HBITMAP __wrap__Z11loadPictureP11HINSTANCE__iii(HINSTANCE module, int id, int width,
                                                           int height)
{
    int statics = 0;
    // A load can come while there is no quiz record or no board window yet; the count is then 0.
    HWND board = quizState != nullptr ? quizState->boardWindow : nullptr;
    for (int j = 1; board != nullptr && j <= kMaxQuestions; ++j)
        statics += GetDlgItem(board, 9900 + j) != nullptr;
    pictureLoads.push_back({id, statics});
    return __real__Z11loadPictureP11HINSTANCE__iii(module, id, width, height);
}

// Cells are 290 apart, three to a row, so the fourth question starts the second row. The answer
// band begins 10 below the picture, 5 + 195 + 10 = 210, and takes 60, which puts the next row at
// 270 and the content's end at 5 + 2 * 265 = 535.
TEST(GridCells, FourWidePicturesInTwoRows)
{
    ScratchDirectory scratch;
    GridHost host({kKindPicture, 1, 0, 4});
    host.open();
    expectPlaces(host, {
                           {9901, {46, 5, 260, 195}},
                           {9902, {336, 5, 260, 195}},
                           {9903, {626, 5, 260, 195}},
                           {2001, {18, 212, 27, 17}},
                           {4001, {46, 210, 260, 20}},
                           {5001, {46, 229, 260, 20}},
                           {4002, {336, 210, 260, 20}},
                           {5003, {626, 229, 260, 20}},
                           {9904, {46, 270, 260, 195}},
                           {4004, {46, 475, 260, 20}},
                           {5004, {46, 494, 260, 20}},
                       });
    EXPECT_EQ(host.state.contentWidth, 910);
    EXPECT_EQ(host.state.contentHeight, 535);
    EXPECT_EQ(host.state.rowHeights[0], 195);
    EXPECT_EQ(host.state.rowHeights[1], 195);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(itemText(host.board, 2000 + j), std::to_string(j) + ".");
        EXPECT_EQ(bitmapSize(host.picture(j)), (Place{0, 0, 260, 195})) << "picture " << j;
        EXPECT_EQ(GetDlgItem(host.board, 8000 + j), nullptr) << "hint mode 0 has no hint labels";
    }
    EXPECT_EQ(GetDlgItem(host.board, 9905), nullptr);
    EXPECT_EQ(GetDlgItem(host.board, 6001), nullptr) << "picture cells have no play button";
    EXPECT_EQ(childrenWithId(host.board, 156).size(), 0u) << "no slot labels with one slot";
}

// Twelve questions: a row of three wide pictures, a row whose two missing pictures leave it to the
// third, a tall picture beside an undecodable and a wide one, and a row of three missing pictures.
TEST(GridCells, RowsTakeTheHeightOfTheirTallestPicture)
{
    ScratchDirectory scratch;
    // In place before the board opens, so that a message box raised while the pictures load would
    // be recorded.
    MessageBoxCatcher catcher;
    GridHost host({kKindPicture, 1, 0, 12});
    host.open();
    // One height for each row of three questions. A row without any picture is 0 high but keeps
    // its answer band: it starts at 865 and the content ends at 865 + 10 + 60 = 935.
    const int heights[] = {195, 195, 260, 0};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(host.state.rowHeights[r], heights[r]) << "row " << r;
    // Pictures are centred in the 260 wide cell and in the row's height, with halves rounded down.
    // The tall one of 195 moves right by 32, from 336 to 368; an empty one in a row of 195 stands
    // at 270 + 97 = 367.
    expectPlaces(host, {
                           {9904, {46, 270, 260, 195}},
                           {9905, {336, 367, 260, 0}},  // missing: empty, centred in the row
                           {9906, {626, 367, 260, 0}},
                           {4005, {336, 475, 260, 20}},
                           {9907, {46, 665, 260, 0}},  // undecodable: as if missing
                           {9908, {368, 535, 195, 260}},
                           {9909, {626, 567, 260, 195}},  // wide beside tall: y + 32
                           {4007, {46, 805, 260, 20}},
                           {4009, {626, 805, 260, 20}},
                           {9910, {46, 865, 260, 0}},
                           {9912, {626, 865, 260, 0}},
                           {4010, {46, 875, 260, 20}},
                           {5012, {626, 894, 260, 20}},
                       });
    EXPECT_EQ(host.state.contentHeight, 935);
    for (int j : {5, 6, 7, 10, 11, 12})
        EXPECT_EQ(host.picture(j), nullptr) << "question " << j << " has no picture";
    EXPECT_EQ(bitmapSize(host.picture(8)), (Place{0, 0, 195, 260}));
    EXPECT_TRUE(catcher.boxes().empty()) << "an undecodable picture is not reported";
}

// Two slots move every cell 60 to the right and stack two fields in the same answer band. The
// media kinds give the first 20 pixels to the play and stop buttons and shorten the field to 240.
// Audio has no picture area, so its rows are just the 60 of the band, 5 + 2 * 60 = 125; video has
// a fixed area of 200, so its rows are 270 apart.
TEST(GridCells, EachKindPlacesItsCells)
{
    struct Case {
        const char* name;
        GridQuiz quiz;
        std::vector<Expected> places;
        int contentWidth, contentHeight;
    } cases[] = {
        {"two slots",
         {kKindPicture, 2, 0, 4},
         {
             {9901, {106, 5, 260, 195}},
             {2001, {78, 212, 27, 17}},
             {4001, {106, 210, 201, 20}},
             {5001, {306, 210, 60, 20}},
             {4002, {106, 229, 201, 20}},
             {5002, {306, 229, 60, 20}},
             {2002, {368, 212, 27, 17}},
             {4003, {396, 210, 201, 20}},
             {5004, {596, 229, 60, 20}},
             {4007, {106, 475, 201, 20}},
         },
         970,
         535},
        {"audio",
         {kKindAudio, 1, 0, 4},
         {
             {9901, {46, 5, 0, 0}},
             {6001, {46, 5, 20, 20}},
             {7001, {46, 25, 20, 19}},
             {2001, {18, 7, 27, 17}},
             {4001, {66, 5, 240, 20}},
             {5001, {66, 24, 240, 20}},
             {6003, {626, 5, 20, 20}},
             {4003, {646, 5, 240, 20}},
             {6004, {46, 65, 20, 20}},
             {4004, {66, 65, 240, 20}},
         },
         910,
         125},
        {"video",
         {kKindVideo, 1, 0, 4},
         {
             {9901, {46, 5, 260, 200}},
             {6001, {46, 215, 20, 20}},
             {7001, {46, 235, 20, 19}},
             {4001, {66, 215, 240, 20}},
             {5001, {66, 234, 240, 20}},
             {9904, {46, 275, 260, 200}},
             {4004, {66, 485, 240, 20}},
         },
         910,
         545},
    };
    HINSTANCE module = GetModuleHandleA(nullptr);
    // Identifiers of fields and status labels count answers, not questions: with two slots,
    // question 4 has its first field at 4000 + 3 * 2 + 1 = 4007.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        GridHost host(c.quiz);
        host.open();
        expectPlaces(host, c.places);
        EXPECT_EQ(host.state.contentWidth, c.contentWidth);
        EXPECT_EQ(host.state.contentHeight, c.contentHeight);
        const bool media = c.quiz.kind != kKindPicture;
        for (int j = 1; j <= 4; ++j) {
            HWND play = GetDlgItem(host.board, 6000 + j);
            HWND stop = GetDlgItem(host.board, 7000 + j);
            ASSERT_EQ(play != nullptr, media);
            ASSERT_EQ(stop != nullptr, media);
            if (!media)
                continue;
            EXPECT_EQ(windowText(play), "");
            // LoadIconA hands out one shared handle for each icon resource, so loading it again
            // here yields the very handle the button was given.
            EXPECT_EQ(SendMessageA(play, BM_GETIMAGE, IMAGE_ICON, 0),
                      reinterpret_cast<LRESULT>(LoadIconA(module, MAKEINTRESOURCEA(1004))));
            EXPECT_EQ(SendMessageA(stop, BM_GETIMAGE, IMAGE_ICON, 0),
                      reinterpret_cast<LRESULT>(LoadIconA(module, MAKEINTRESOURCEA(1005))));
            EXPECT_EQ(host.picture(j), nullptr) << "a media cell shows no picture";
        }
    }
}

// Five questions fill two rows, and each row has one pair of labels at its left edge. The labels
// all carry the identifier 156, so they can be told apart only by their order among the children:
// upper, then lower, row by row. The second pair is 265 lower, the distance between rows.
TEST(GridCells, SlotLabelsStandBesideTheFirstColumnOnly)
{
    ScratchDirectory scratch;
    GridHost host({kKindPicture, 2, 0, 5});
    host.open();
    const std::vector<HWND> labels = childrenWithId(host.board, 156);
    ASSERT_EQ(labels.size(), 4u) << "two labels for each of the two rows";
    const Place want[] = {
        {4, 212, 95, 20},
        {3, 232, 95, 20},
        {4, 477, 95, 20},
        {3, 497, 95, 20},
    };
    for (size_t k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(placeOf(labels[k]), want[k]) << "slot label " << k;
        EXPECT_EQ(windowText(labels[k]), k % 2 == 0 ? "Gauche" : "Droite");
    }
}

// Labels exist from mode 2 on, but at the start they show only in modes 5 and 7, where they give
// the number of words in the answer; the other modes fill them with a numbered text and keep them
// hidden.
TEST(GridCells, HintLabelsByHintMode)
{
    struct Case {
        int mode;
        bool exists;
        bool shown;
        const char* first;   // hint label of "trois mots ici"
        const char* second;  // hint label of "un"
    } cases[] = {
        {0, false, false, "", ""},
        {1, false, false, "", ""},
        {2, true, false, "indice 1", "indice 2"},
        {3, true, false, "indice 1", "indice 2"},
        {4, true, false, "indice 1", "indice 2"},
        {5, true, true, "en 3 mots", "en 1 mot"},
        {6, true, false, "indice 1", "indice 2"},
        {7, true, true, "en 3 mots", "en 1 mot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hint mode " + std::to_string(c.mode));
        ScratchDirectory scratch;
        GridHost host({kKindPicture, 1, c.mode, 4});
        // The answers go in before the board opens, because the labels get their word counts while
        // it is built.
        copyText(questionAt(&host.state, 0)->answer1, "trois mots ici");
        copyText(questionAt(&host.state, 1)->answer1, "un");
        host.open();
        HWND first = GetDlgItem(host.board, 8001);
        ASSERT_EQ(first != nullptr, c.exists);
        // Hint labels make every answer band 140 high.
        EXPECT_EQ(host.place(9904).y, c.exists ? 350 : 270);
        EXPECT_EQ(host.state.contentHeight, c.exists ? 695 : 535);
        if (!c.exists)
            continue;
        // The hint label stands 46 below the top of the answer band, at 210 + 46 = 256; in the
        // second row that is 350 + 195 + 10 + 46 = 601.
        EXPECT_EQ(placeOf(first), (Place{46, 256, 260, 65}));
        EXPECT_EQ(host.place(8004), (Place{46, 601, 260, 65}));
        EXPECT_EQ(windowText(first), c.first);
        EXPECT_EQ(itemText(host.board, 8002), c.second);
        EXPECT_EQ(shows(first), c.shown);
    }
}

// An answer of "-" marks a second slot that is not asked. Its field and status label still exist,
// hidden, with the dash filled in and counted as right, so that the question can be solved by its
// first slot.
TEST(GridCells, UnaskedSecondSlotHoldsADashThatIsSaved)
{
    ScratchDirectory scratch;
    const std::string progress = scratch.file(progressNameOfThisProgram().c_str());
    // One line for each slot, in answer order, written before the board opens because the answers
    // are restored during opening. The second line belongs to the slot that is not asked.
    writeFileBytes(progress, "reponse 1\r\nnot read\r\nreponse 2\r\nsecond 2\r\n");
    GridHost host({kKindPicture, 2, 0, 2});
    copyText(questionAt(&host.state, 0)->answer2, "-");
    host.open();

    EXPECT_EQ(windowText(host.field(1)), "reponse 1");
    EXPECT_TRUE(host.visible(4001));
    EXPECT_EQ(windowText(host.field(2)), "-");
    EXPECT_FALSE(host.visible(4002));
    EXPECT_FALSE(host.visible(5002));
    EXPECT_EQ(host.status(2), "BRAVO");
    EXPECT_EQ(questionAt(&host.state, 0)->solved, 1) << "solved by its first slot alone";
    // The dash's line was read and dropped: the next question has the lines after it.
    EXPECT_EQ(windowText(host.field(3)), "reponse 2");
    EXPECT_EQ(windowText(host.field(4)), "second 2");
    // The counter counts questions, not slots: four answers are right, but it shows 2 of 2.
    EXPECT_EQ(itemText(host.header, kCounterLabelId), " 2 / 2");

    saveProgress(&host.state);
    // The dash takes the place of the dropped line, so the file keeps one line for each slot and
    // the later answers stay on their own lines when it is read again.
    EXPECT_EQ(readFileBytes(progress), "reponse 1\r\n-\r\nreponse 2\r\nsecond 2\r\n");
}

// With a restored right answer the static takes on the size of the answer picture: 195 wide in a
// cell of 260 leaves 32 on the left, so x becomes 46 + 32 = 78.
TEST(GridCells, RestoredAnswerShowsTheAnswerPictureFromTheStart)
{
    struct Case {
        int mode;
        Place place;  // of picture static 9901
    } cases[] = {
        {0, {46, 5, 260, 195}},  // no answer pictures in this mode
        {1, {78, 5, 195, 195}},  // the square answer picture, centred on the question picture
        {3, {78, 5, 195, 195}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hint mode " + std::to_string(c.mode));
        ScratchDirectory scratch;
        writeFileBytes(scratch.file(progressNameOfThisProgram().c_str()), "reponse 1\r\n");
        GridHost host({kKindPicture, 1, c.mode, 3});
        host.open();
        EXPECT_EQ(host.status(1), "BRAVO");
        EXPECT_EQ(host.place(9901), c.place);
        EXPECT_EQ(bitmapSize(host.picture(1)), (Place{0, 0, c.place.width, c.place.height}));
        // In mode 3 a hint label starts hidden for an open question, so it is the solved answer
        // that shows it here. In modes 0 and 1 there is no such label, and the query answers false
        // for it.
        EXPECT_EQ(host.visible(8001), c.mode == 3) << "mode 3 shows the hint too";
    }
}

// The package parser refuses more than 96 questions; the board holds to that limit whatever the
// record says, with one or two slots.
TEST(GridCells, NeverMoreThanNinetySixCells)
{
    // Both slot counts are tried because the limit is on questions: the last field is 4096 with
    // one slot and 4192 with two.
    for (int slots : {1, 2}) {
        SCOPED_TRACE(std::to_string(slots) + " slots");
        ScratchDirectory scratch;
        GridHost host({kKindPicture, slots, 5, 120});
        // The 96 cells make 32 rows. Hint mode 5 gives each a band of 10 + 140 = 150, so the
        // height checked below adds up to 5 + 690 + 410 + 4200 + 150 = 5455.
        host.open();
        EXPECT_NE(GetDlgItem(host.board, 9996), nullptr);
        EXPECT_EQ(GetDlgItem(host.board, 9997), nullptr);
        EXPECT_EQ(GetDlgItem(host.board, 2097), nullptr);
        EXPECT_NE(GetDlgItem(host.board, 4000 + 96 * slots), nullptr);
        EXPECT_EQ(GetDlgItem(host.board, 4001 + 96 * slots), nullptr);
        // Rows 4 to 31 have no pictures: 0 high, with a 140-pixel answer band each.
        EXPECT_EQ(host.state.contentHeight, 5 + 2 * (195 + 150) + (260 + 150) + 28 * 150 + 150);
    }
}

// A row's three pictures are loaded before its first picture static exists, and nothing is
// loaded again afterwards: not by scrolling, resizing, hiding or a changed verdict.
TEST(GridCells, EachPictureIsLoadedOnceAtTheFirstCellOfItsRow)
{
    ScratchDirectory scratch;
    writeFileBytes(scratch.file(progressNameOfThisProgram().c_str()), "reponse 1\r\n");
    GridHost host({kKindPicture, 1, 1, 7});
    // Drops what earlier tests have recorded, so that the list holds the loads of this opening
    // alone.
    pictureLoads.clear();
    host.open(600, 300);
    // Question pictures are numbered from 401 and answer pictures from 10401. The answer picture
    // comes with 1 static because the first cell already exists by then. The last row asks for all
    // three pictures, 408 and 409 included, although the quiz ends at question 7.
    const std::vector<PictureLoad> want = {
        {401, 0}, {402, 0}, {403, 0}, {10401, 1},  // the answer picture of the restored answer
        {404, 3}, {405, 3}, {406, 3}, {407, 6},   {408, 6}, {409, 6},
    };
    EXPECT_EQ(pictureLoads, want);

    // From here on any entry would be a repeated load.
    pictureLoads.clear();
    SendMessageA(host.board, WM_VSCROLL, SB_BOTTOM, 0);
    SendMessageA(host.board, WM_HSCROLL, SB_PAGEDOWN, 0);
    host.resize(900, 600);
    SendMessageA(host.board, WM_VSCROLL, SB_TOP, 0);
    // Two clicks, so the box is switched both ways and ends as it began.
    host.clickHideBox();
    host.clickHideBox();
    host.answer(2, "faux");
    pumpMessages();
    EXPECT_TRUE(pictureLoads.empty());
}

// Looks up one control of each sort and checks its class, style bits and font. The hint label is
// taken from a quiz in mode 5, where it shows from the start, since the check also asks for
// WS_VISIBLE.
TEST(GridCells, ControlsHaveTheirClassStyleAndFont)
{
    const LRESULT gui = reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
    struct Case {
        GridQuiz quiz;
        int id;
        const char* className;
        LONG style;  // all of these bits, WS_CHILD and WS_VISIBLE included
        // The type is compared separately under its mask, because types are numbers within a
        // field: asking for its bits alone would also accept another type that contains them.
        LONG typeMask;
        LONG type;  // SS_ or BS_ type among those bits
        // Whether the control uses the stock GUI font; false demands that it has some other font.
        bool guiFont;
    } cases[] = {
        {{kKindPicture, 1, 0, 3},
         9901,
         "Static",
         WS_BORDER | SS_CENTERIMAGE,
         SS_TYPEMASK,
         SS_BITMAP,
         false},
        {{kKindPicture, 1, 0, 3}, 2001, "Static", 0, SS_TYPEMASK, SS_RIGHT, false},
        {{kKindPicture, 1, 0, 3},
         5001,
         "Static",
         WS_BORDER | SS_CENTERIMAGE,
         SS_TYPEMASK,
         SS_CENTER,
         false},
        // An edit control takes WS_BORDER out of its style and draws the border itself.
        {{kKindPicture, 1, 0, 3},
         4001,
         "Edit",
         WS_TABSTOP | ES_AUTOHSCROLL,
         ES_CENTER,
         ES_CENTER,
         false},
        {{kKindPicture, 2, 5, 3}, 5002, "Static", WS_BORDER, SS_TYPEMASK, SS_CENTER, true},
        {{kKindPicture, 2, 5, 3}, 8001, "Static", 0, SS_TYPEMASK, SS_CENTER, true},
        {{kKindVideo, 1, 0, 3}, 9901, "Static", WS_BORDER, SS_TYPEMASK, SS_LEFT, false},
        {{kKindAudio, 1, 0, 3},
         6001,
         "Button",
         WS_TABSTOP | BS_ICON,
         BS_TYPEMASK,
         BS_DEFPUSHBUTTON,
         false},
        {{kKindAudio, 1, 0, 3},
         7001,
         "Button",
         WS_TABSTOP | BS_ICON,
         BS_TYPEMASK,
         BS_DEFPUSHBUTTON,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.quiz.kind << ", control " << c.id);
        ScratchDirectory scratch;
        GridHost host(c.quiz);
        host.open();
        HWND control = GetDlgItem(host.board, c.id);
        ASSERT_NE(control, nullptr);
        char className[32] = "";
        GetClassNameA(control, className, sizeof className);
        EXPECT_STREQ(className, c.className);
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        const LONG wanted = WS_CHILD | WS_VISIBLE | c.style;
        // Only the wanted bits are compared, so further bits in the control's style do no harm.
        EXPECT_EQ(style & wanted, wanted);
        EXPECT_EQ(style & c.typeMask, c.type);
        EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0) == gui, c.guiFont);
    }
    // The slot labels, and the tab order of a media cell: its field, then its buttons.
    ScratchDirectory scratch;
    GridHost audio({kKindAudio, 2, 0, 3});
    audio.open();
    for (HWND label : childrenWithId(audio.board, 156))
        EXPECT_EQ(SendMessageA(label, WM_GETFONT, 0, 0), gui);
    // Both fields of the cell come first, then play and stop, and only then the first field of the
    // next cell, which is 4003 with two slots.
    const int order[] = {4001, 4002, 6001, 7001, 4003};
    HWND at = audio.field(1);
    for (int id : order) {
        EXPECT_EQ(GetDlgCtrlID(at), id);
        // The walk follows the order of the board's child windows and skips those without
        // WS_TABSTOP, such as the labels in between. A cell that created its buttons before its
        // fields would therefore change this order.
        at = GetNextDlgTabItem(audio.board, at, FALSE);
    }
}
