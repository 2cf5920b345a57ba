// zibel new: the starter of every kind builds with no warning, passes zibel check, and its media
// read back as what the player can show; a folder already holding a starter is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/base/file_io.h"
#include "authoring/commands/commands.h"
#include "authoring/exe/quiz_executable.h"
#include "authoring/source/picture_check.h"
#include "authoring/source/quiz_media.h"
#include "authoring/source/quiz_source.h"
#include "quiz_fixture.h"
#include "tests/support/scratch_folder.h"

using namespace quiz_fixture;

namespace {

// Gives each test a scratch folder with a player.exe in it, which the build command is pointed to
// with --player.
class NewCommand : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        // This override replaces the base class's SetUp, so that one has to be called here, before
        // path() is used.
        ScratchFolderTest::SetUp();
        std::string why;
        ASSERT_TRUE(writeFileAtomically(path("player.exe"), minimalPlayer(), why)) << why;
    }
};

// What one starter must contain. The counts are for the whole quiz, which has three questions, so
// 3 stands for one on each question and 0 for none at all.
struct KindRow {
    const char* kind;
    std::size_t pictures, answerPictures, clips;
    const char* clipType;  // the extension the clips get back, "" for none
};

}  // namespace

// Takes each kind through the commands in the order a user would: new writes the source, build
// makes the executable from it, check looks at both, and the executable is then read back to count
// its media.
TEST_F(NewCommand, EveryKindBuildsAndChecksWithoutWarnings)
{
    const KindRow rows[] = {
        {"text", 0, 0, 0, ""},
        {"picture", 3, 3, 0, ""},
        {"audio", 0, 0, 3, "wav"},
        {"video", 0, 0, 3, "avi"},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.kind);
        const std::string dir = path(row.kind);
        const CommandRun made = runCommand(runNewCommand, {dir, "--kind", row.kind});
        // Stops here on failure, since the later steps need the source that this command writes.
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_EQ(made.err, "");

        const std::string exe = path((std::string(row.kind) + ".exe").c_str());
        const CommandRun built = runCommand(runBuildCommand, {dir + "/quiz.toml", "-o", exe,
                                                              "--player", path("player.exe")});
        EXPECT_EQ(built.status, 0) << built.err;
        EXPECT_EQ(built.err, "") << "the starter must build without a warning";

        // The check command accepts a source as well as a built quiz, and the two must come out
        // equally free of warnings.
        for (const std::string& quiz : {dir + "/quiz.toml", exe}) {
            const CommandRun checked = runCommand(runCheckCommand, {quiz, "--no-slips"});
            EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
            // The comma and the space belong to the search: "0 warnings" alone would also be found
            // in "10 warnings".
            EXPECT_NE(checked.out.find(", 0 warnings"), std::string::npos) << checked.out;
        }

        LoadedQuiz loaded;
        std::string why;
        ASSERT_TRUE(readQuizFile(exe, loaded, why)) << why;
        EXPECT_EQ(kindName(loaded.state.kind), std::string(row.kind));
        EXPECT_EQ(loaded.state.questionCount, 3);
        EXPECT_EQ(loaded.outcome, kLoadOk);
        std::size_t pictures = 0, answers = 0, clips = 0;
        for (const QuestionMedia& m : loaded.media) {
            // Goes through pointers so that both pictures of a question get the same checks
            // without being copied; an empty one counts as absent.
            for (const auto* picture : {&m.picture, &m.answerPicture})
                if (!picture->empty()) {
                    const PictureCheck check = checkPicture(*picture);
                    EXPECT_EQ(check.problem, "");
                    EXPECT_EQ(check.width, 120u);
                }
            // The comparison adds 1 when the question has a picture and 0 when it has none.
            pictures += !m.picture.empty();
            answers += !m.answerPicture.empty();
            if (!m.clip.empty()) {
                ++clips;
                EXPECT_EQ(clipProblem(m.clip), "");
                // The type is worked out from the clip itself, not from a file name, as the
                // package passes only the clip on. For a kind without clips the expected type is
                // "", so a stray clip fails here as well as in the count.
                EXPECT_EQ(clipExtension(m.clip), row.clipType);
            }
        }
        EXPECT_EQ(pictures, row.pictures);
        EXPECT_EQ(answers, row.answerPictures);
        EXPECT_EQ(clips, row.clips);
    }
}

TEST_F(NewCommand, ReplacesNoFile)
{
    const std::string dir = path("quiz");
    ASSERT_EQ(runCommand(runNewCommand, {dir, "--kind", "picture"}).status, 0);
    // Text that no starter would write, so that any rewriting of the file shows in the comparison
    // at the end.
    saveText(dir + "/quiz.toml", "mine");
    // Another kind writes other media, but quiz.toml is in the way: nothing is written.
    const CommandRun again = runCommand(runNewCommand, {dir, "--kind", "audio"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("quiz.toml already exists"), std::string::npos) << again.err;
    const std::vector<unsigned char> kept = fileBytes(dir + "/quiz.toml");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "mine");
    // The refusal must come before any media is written; a command that stopped only on reaching
    // quiz.toml could leave this folder behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "/sons"));
}
