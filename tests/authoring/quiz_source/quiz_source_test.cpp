// The forms a quiz source may take for its settings, and the texts it converts.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "authoring/source/quiz_source.h"

namespace {

// Adds one minimal question after the settings, so each case spells out only what it tests. The
// settings have to come first: in TOML, a key written after the [[question]] header would belong
// to that question. The quiz is returned even when parsing failed, and callers learn of errors
// through d.
QuizSource parse(const std::string& settings, Diagnostics& d)
{
    QuizSource quiz;
    parseQuizSource(settings + "\n[[question]]\nanswer = \"x\"\n", "quiz.toml", quiz, d);
    return quiz;
}

TEST(QuizSource, SettingsByNameOrNumber)
{
    struct Case {
        const char* settings;
        int kind, hintMode, red, green, blue;
    };
    // The empty row pins the defaults, colour 90, 95, 150 among them, and the rows that set no
    // colour expect the same. A hex colour splits into pairs, "#3366ff" giving 0x33, 0x66 and
    // 0xFF, and both spellings of the key are accepted.
    const Case cases[] = {
        {"", 0, 0, 90, 95, 150},
        {"kind = \"video\"\nhint_mode = \"word-count-then-hint\"", 3, 7, 90, 95, 150},
        {"kind = 2\nhint_mode = 4", 2, 4, 90, 95, 150},
        {"colour = \"#3366ff\"", 0, 0, 0x33, 0x66, 0xFF},
        {"color = [1, 2, 255]", 0, 0, 1, 2, 255},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so an error reported for one cannot be counted against the next.
        Diagnostics d;
        const QuizSource quiz = parse(c.settings, d);
        EXPECT_FALSE(d.hasErrors()) << c.settings;
        EXPECT_EQ(quiz.kind, c.kind) << c.settings;
        EXPECT_EQ(quiz.hintMode, c.hintMode) << c.settings;
        EXPECT_EQ(quiz.colour[0], c.red) << c.settings;
        EXPECT_EQ(quiz.colour[1], c.green) << c.settings;
        EXPECT_EQ(quiz.colour[2], c.blue) << c.settings;
    }
    // Near misses as well as plain nonsense: five hex digits instead of six, 256 where 255 is the
    // highest, and a string where enciphered is set.
    for (const char* bad : {"colour = \"#3366f\"", "colour = [1, 2, 256]", "colour = \"blue\"",
                            "slots = 3", "kind = -1", "enciphered = \"no\""}) {
        Diagnostics d;
        parse(bad, d);
        EXPECT_TRUE(d.hasErrors()) << bad;
    }
}

TEST(QuizSource, WebPageKeepsAnswersUnlessTold)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"[web]\nremember = true", true},
        {"[web]\nremember = false", false},
    };
    for (const auto& [settings, remember] : cases) {
        Diagnostics d;
        const QuizSource quiz = parse(settings, d);
        EXPECT_FALSE(d.hasErrors()) << settings;
        EXPECT_EQ(quiz.webRemember, remember) << settings;
        QuizSource back;
        // Formatting and parsing again shows that the formatter keeps the setting, above all the
        // false that differs from the default.
        ASSERT_TRUE(parseQuizSource(formatQuizSource(quiz), "back.toml", back, d)) << settings;
        EXPECT_EQ(back.webRemember, remember) << settings;
    }
    // A string in place of a boolean, a key the web table does not know, and a number where the
    // table itself belongs must each be reported.
    for (const char* bad : {"[web]\nremember = \"non\"", "[web]\nforget = true", "web = 1"}) {
        Diagnostics d;
        parse(bad, d);
        EXPECT_TRUE(d.hasErrors()) << bad;
    }
}

TEST(QuizSource, TextsBecomeCodePage1252)
{
    Diagnostics d;
    const QuizSource quiz =
        parse("title = \"\xC3\x89t\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cguillemets\xE2\x80\x9D\"", d);
    EXPECT_FALSE(d.hasErrors());
    // Each character shrinks to one byte: C3 89 becomes C9, the euro sign's E2 82 AC becomes 80,
    // and the curly quotes become 93 and 94.
    EXPECT_EQ(quiz.title.bytes, "\xC9t\xE9 \x80 \x93guillemets\x94");
    EXPECT_EQ(quiz.title.line, 1);
}

TEST(QuizSource, FormattedSourceReadsBackTheSame)
{
    Diagnostics d;
    // This text brings a question of its own and parse adds another, hence the two questions
    // expected below.
    const QuizSource quiz =
        parse("title = \"A \\\"quoted\\\" \\\\ title \xC3\xA9\"\nslots = 2\nhint_mode = 6\n"
              "rewards = [\"\", \"b\"]\n[[question]]\nanswer = \"y\"\nsecond_answer = \"z\"\n"
              "hint = \"h\"\nsecond_hint = \"\\t\"",
              d);
    ASSERT_FALSE(d.hasErrors());
    QuizSource back;
    ASSERT_TRUE(parseQuizSource(formatQuizSource(quiz), "back.toml", back, d));
    EXPECT_EQ(back.title.bytes, quiz.title.bytes);
    ASSERT_EQ(back.questions.size(), 2u);
    EXPECT_EQ(back.questions[0].secondAnswer.bytes, "z");
    // The source spelled the tab as the escape \t, so the formatter has to write the tab byte in a
    // form that parses back to it.
    EXPECT_EQ(back.questions[0].secondHint.bytes, "\t");
    EXPECT_EQ(back.questions[1].secondAnswer.bytes, "");  // unused second slot
    ASSERT_EQ(back.rewards.size(), 2u);
    // An empty reward must keep its place; dropping it would move "b" to the first score.
    EXPECT_EQ(back.rewards[0].bytes, "");
}

}  // namespace
