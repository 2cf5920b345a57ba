// The arithmetic between questions, slots, answer indices and control identifiers, for quizzes of
// one and of two slots per question.
#include <gtest/gtest.h>

#include "board/board_ids.h"

namespace {

struct IdRow {
    int slots;
    int question;  // j, from 1
    int slot;      // 1 or 2
    int n;         // answer index
    int fieldId;
    int statusId;
};

constexpr IdRow kRows[] = {
    {1, 1, 1, 1, 4001, 5001},   {1, 2, 1, 2, 4002, 5002},    {1, 7, 1, 7, 4007, 5007},
    {1, 96, 1, 96, 4096, 5096}, {2, 1, 1, 1, 4001, 5001},    {2, 1, 2, 2, 4002, 5002},
    {2, 2, 1, 3, 4003, 5003},   {2, 2, 2, 4, 4004, 5004},    {2, 5, 1, 9, 4009, 5009},
    {2, 5, 2, 10, 4010, 5010},  {2, 96, 1, 191, 4191, 5191}, {2, 96, 2, 192, 4192, 5192},
};

TEST(BoardIds, QuestionSlotAndAnswerIndexAgree)
{
    for (const IdRow& row : kRows) {
        SCOPED_TRACE(testing::Message() << row.slots << " slot(s), question " << row.question
                                        << ", slot " << row.slot);
        EXPECT_EQ(answerIndex(row.question, row.slot, row.slots), row.n);
        EXPECT_EQ(questionOfAnswer(row.n, row.slots), row.question);
        EXPECT_EQ(slotOfAnswer(row.n, row.slots), row.slot);
        EXPECT_EQ(answerFieldId(row.n), row.fieldId);
        EXPECT_EQ(statusLabelId(row.n), row.statusId);
        EXPECT_EQ(answerOfField(row.fieldId), row.n);
        EXPECT_EQ(answerOfStatus(row.statusId), row.n);
    }
}

// Every answer index of a full quiz belongs to exactly one question and slot, and back.
TEST(BoardIds, EveryAnswerIndexRoundTrips)
{
    for (int slots = 1; slots <= 2; ++slots)
        for (int n = 1; n <= slots * 96; ++n) {
            const int j = questionOfAnswer(n, slots);
            const int s = slotOfAnswer(n, slots);
            ASSERT_GE(j, 1) << "n " << n << ", " << slots << " slot(s)";
            ASSERT_LE(j, 96) << "n " << n << ", " << slots << " slot(s)";
            ASSERT_EQ(answerIndex(j, s, slots), n) << slots << " slot(s)";
        }
}

// Usable where the compiler needs constants, such as case labels.
static_assert(answerFieldId(answerIndex(3, 2, 2)) == 4006);
static_assert(statusLabelId(answerOfField(4006)) == 5006);

}  // namespace
