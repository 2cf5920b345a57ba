// The build, extract and info commands run as the tool runs them, on small sources written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "authoring/base/cp1252.h"
#include "authoring/base/file_io.h"
#include "authoring/commands/commands.h"
#include "authoring/exe/pe_resources.h"
#include "authoring/exe/quiz_executable.h"
#include "quiz_fixture.h"
#include "tests/support/picture_files.h"
#include "tests/support/scratch_folder.h"

using namespace quiz_fixture;

namespace {

const char kHeader[] = "title = \"Quiz\"\n"
                       "author = \"Moi\"\n"
                       "explanation = \"Tapez\"\n";

std::string oneQuestion(const std::string& fields)
{
    return "[[question]]\n" + fields;
}

// n questions "Q k" / "A k".
std::string questions(int n)
{
    std::string s;
    for (int k = 1; k <= n; ++k)
        s += oneQuestion("text = \"Q " + std::to_string(k) + "\"\nanswer = \"A " +
                         std::to_string(k) + "\"\n");
    return s;
}

// Text of random cp1252 characters (as UTF-8 for the source) that LZW cannot shrink.
std::string noisyText(unsigned& seed, std::size_t length)
{
    // Characters are collected as single code page 1252 bytes, so length counts those and not the
    // longer UTF-8 result. The seed is passed by reference and moves on with each byte, so
    // successive calls give different text.
    std::string bytes;
    while (bytes.size() < length) {
        seed = seed * 1103515245u + 12345u;
        const unsigned char b = static_cast<unsigned char>(seed >> 16);
        // These five values have no character in code page 1252.
        const bool assigned = b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
        // Control characters, the quote and the backslash would break or change the TOML string,
        // and '|' is refused by the build's own rule; any of them would end the test on a
        // different error from the one wanted.
        if (b >= 0x20 && b != 0x7F && b != '|' && b != '"' && b != '\\' && assigned)
            bytes += static_cast<char>(b);
    }
    return cp1252ToUtf8(bytes);
}

std::vector<unsigned char> bytesOf(const std::string& s)
{
    return {s.begin(), s.end()};
}

// A real 2 x 1 RGB picture, which the player's PNG decoder reads.
std::vector<unsigned char> pngFile()
{
    const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00,
                                 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02,
                                 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7B,
                                 0x40, 0xE8, 0xDD, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41,
                                 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0x00, 0x04, 0xFF, 0x01,
                                 0x07, 0x00, 0x01, 0xFF, 0xE2, 0x23, 0x9E, 0x59, 0x00, 0x00,
                                 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    return {png, png + sizeof png};
}

// Three 24-bit pixels take 9 bytes, padded to 12 for each row; two rows after 54 bytes of headers
// make 78 bytes, the size the info test expects.
std::vector<unsigned char> bmpFile()
{
    return picture_files::bmpFile(3, 2);
}

// Fixture for every test here. file turns a name into a path in the scratch folder, write and read
// work on such names, and build runs the build command with the fixture's player. The base class
// is set up before player.exe is written into its folder.
class QuizBuild : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        write("player.exe", minimalPlayer());
    }

    // Names are UTF-8, as a quiz source gives them.
    std::string file(const std::string& name) const
    {
        // u8path keeps accented names intact on Windows, where a plain narrow string would be read
        // in the system's code page. The result is UTF-8 again, as the commands expect their
        // arguments.
        return (folder_ / std::filesystem::u8path(name)).u8string();
    }
    void write(const std::string& name, const std::string& text) const
    {
        write(name, std::vector<unsigned char>(text.begin(), text.end()));
    }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        // Parent folders are created on the way, so a test can write "src/media/a1.png" directly.
        // A failed ASSERT_TRUE leaves only this function, which has to return void for it; the
        // calling test is marked as failed but runs on.
        std::filesystem::create_directories(std::filesystem::u8path(file(name)).parent_path());
        std::string why;
        ASSERT_TRUE(writeFileAtomically(file(name), bytes, why)) << why;
    }
    std::vector<unsigned char> read(const std::string& name) const { return fileBytes(file(name)); }

    // The output is out.exe on every call, and extra arguments come last. A test that needs two
    // results side by side has to rename the first one.
    CommandRun build(const std::string& source, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {file(source), "-o", file("out.exe"), "--player",
                                         file("player.exe")};
        args.insert(args.end(), extra.begin(), extra.end());
        return runCommand(runBuildCommand, args);
    }

    std::vector<ResourceEntry> resources(const std::string& exe)
    {
        const std::vector<unsigned char> bytes = read(exe);
        std::vector<ResourceEntry> entries;
        std::string why;
        // A function that returns a value cannot use ASSERT_TRUE, so a failed read is recorded
        // here and the caller still gets whatever entries hold.
        EXPECT_TRUE(readResources(bytes.data(), bytes.size(), entries, why)) << why;
        return entries;
    }

    // A picture quiz with its four media files, in src/.
    void writePictureQuiz() const;
};

// One source that must be refused. The name only labels failures; the message and the position are
// both searched for in the error output.
struct BadSource {
    const char* name;
    std::string source;   // quiz.toml
    const char* message;  // part of the error
    int line;             // line the error names, 0 for any
};

TEST_F(QuizBuild, RefusesEveryBrokenRuleWithoutWritingAnything)
{
    unsigned seed = 7;
    std::string tooLarge = kHeader, tooLargeCompressed = kHeader;
    // 96 questions are still allowed, so only the size rules can fail. The first source has 96 x
    // 400 = 38400 bytes of text, over 30000 decoded although it compresses well. The second has 96
    // x 300 = 28800 bytes, under that limit, but as noise it grows under LZW, whose codes are
    // wider than a byte, and passes 32768 compressed.
    for (int k = 0; k < 96; ++k) {
        tooLarge += oneQuestion("answer = \"" + std::string(200, 'a') + "\"\ntext = \"" +
                                std::string(200, 'b') + "\"\n");
        tooLargeCompressed += oneQuestion("answer = \"" + noisyText(seed, 150) + "\"\ntext = \"" +
                                          noisyText(seed, 150) + "\"\n");
    }
    const std::vector<BadSource> cases = {
        {"more than 96 questions", kHeader + questions(97), "more than 96 questions (has 97)", 292},
        {"text over 259 bytes",
         kHeader + oneQuestion("answer = \"x\"\ntext = \"" + std::string(258, 'e') +
                               "\xC3\xA9\xC3\xA9\"\n"),
         "question 1, text: longer than 259 bytes in code page 1252 (has 260)", 6},
        {"separator in a text", kHeader + oneQuestion("answer = \"oui|non\"\n"),
         "question 1, answer: contains '|'", 5},
        {"line feed in a text", kHeader + oneQuestion("answer = \"x\"\ntext = \"a\\nb\"\n"),
         "question 1, text: contains a line break", 6},
        {"carriage return in a reward code",
         kHeader + std::string("rewards = [\"ok\", \"a\\rb\"]\n") + questions(2),
         "rewards, code 2: contains a line break", 4},
        {"character outside cp1252",
         kHeader + oneQuestion("answer = \"P\xC3\xA9kin \xE5\x8C\x97\xE4\xBA\xAC\"\n"),
         "question 1, answer: character '\xE5\x8C\x97' U+5317 (character 7)", 5},
        {"decoded package over 30000 bytes", tooLarge, "more than the player's 30000", 0},
        {"compressed package over 32768 bytes", tooLargeCompressed, "more than the player's 32768",
         0},
        {"hint mode out of range", kHeader + std::string("hint_mode = 8\n") + questions(1),
         "hint_mode: out of range", 4},
        {"unknown hint mode name", kHeader + std::string("hint_mode = \"lots\"\n") + questions(1),
         "hint_mode: out of range", 4},
        {"kind out of range", kHeader + std::string("kind = \"movie\"\n") + questions(1),
         "kind: out of range", 4},
        {"second answer in a one-slot quiz",
         kHeader + oneQuestion("answer = \"x\"\nsecond_answer = \"y\"\n"),
         "question 1, second_answer: given in a quiz of one answer per question", 6},
        {"missing picture",
         kHeader + std::string("kind = \"picture\"\n") +
             oneQuestion("answer = \"x\"\npicture = \"absent.jpg\"\n"),
         "question 1, picture: ", 7},
        {"unreadable picture",
         kHeader + std::string("kind = \"picture\"\n") +
             oneQuestion("answer = \"x\"\npicture = \"folder\"\n"),
         "question 1, picture: ", 7},
        {"picture format the player cannot show",
         kHeader + std::string("kind = \"picture\"\n") +
             oneQuestion("answer = \"x\"\nanswer_picture = \"notes.txt\"\n"),
         "question 1, answer_picture: ", 7},
        {"BMP cut short",
         kHeader + std::string("kind = \"picture\"\n") +
             oneQuestion("answer = \"x\"\npicture = \"cut.bmp\"\n"),
         "cut.bmp is a damaged BMP (cut short", 7},
        {"PNG the player cannot decode",
         kHeader + std::string("kind = \"picture\"\n") +
             oneQuestion("answer = \"x\"\npicture = \"broken.png\"\n"),
         "broken.png is a PNG the player cannot decode", 7},
        {"empty clip",
         kHeader + std::string("kind = \"audio\"\n") +
             oneQuestion("answer = \"x\"\nclip = \"empty.wav\"\n"),
         "empty.wav is empty", 7},
        {"picture in a text quiz", kHeader + oneQuestion("answer = \"x\"\npicture = \"q.bmp\"\n"),
         "question 1, picture: pictures belong to a quiz of kind 'picture'", 6},
        {"hint in a mode without hints", kHeader + oneQuestion("answer = \"x\"\nhint = \"h\"\n"),
         "question 1, hint: hint_mode 'none' carries no hint texts", 6},
        {"missing answer", kHeader + oneQuestion("text = \"x\"\n"),
         "question 1, answer: missing or empty", 4},
        {"unknown field", kHeader + std::string("titel = \"x\"\n") + questions(1),
         "titel: unknown field", 4},
        {"not TOML", std::string("title = \"x\n"), "not valid TOML", 1},
    };
    write("notes.txt", std::string("just some notes"));
    std::vector<unsigned char> broken = pngFile();
    // The first 33 bytes are the signature (8) and the IHDR chunk (25), the last 12 the IEND
    // chunk. Only the 25 bytes of IDAT between them go, so the 45 bytes left still look like a PNG
    // from both ends and the fault shows only on decoding.
    broken.erase(broken.begin() + 33, broken.end() - 12);  // no image data left
    write("broken.png", broken);
    write("empty.wav", std::string());
    // This picture is whole, so the case that names it can fail only because a text quiz takes no
    // pictures.
    write("q.bmp", bmpFile());
    std::vector<unsigned char> cutBmp = bmpFile();
    // 73 of 78 bytes remain: the headers are complete and the last pixel row is short.
    cutBmp.resize(cutBmp.size() - 5);
    write("cut.bmp", cutBmp);
    // A folder under the picture's name exists but cannot be read as a file, unlike absent.jpg,
    // which is never written.
    std::filesystem::create_directories(file("folder"));
    for (const BadSource& c : cases) {
        write("quiz.toml", c.source);
        const CommandRun run = build("quiz.toml");
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.err;
        const std::string where =
            file("quiz.toml") + (c.line ? ":" + std::to_string(c.line) + ":" : ":");
        EXPECT_NE(run.err.find(where), std::string::npos) << c.name << ": no " << where << " in\n"
                                                          << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ":\n" << run.err;
        // No case may create out.exe, and nothing removes it between cases: if one did leave it
        // behind, the cases after it would fail here too, so the first name reported is the one to
        // look at.
        EXPECT_FALSE(std::filesystem::exists(file("out.exe"))) << c.name;
    }
}

TEST_F(QuizBuild, OneRunReportsEveryProblemInLineOrder)
{
    write("quiz.toml",
          std::string("title = \"a|b\"\nkind = \"picture\"\n"
                      "[[question]]\nanswer = \"\xE5\x8C\x97\"\nsecond_answer = \"x\"\n"
                      "picture = \"absent.jpg\"\n[[question]]\ntext = \"t\"\n"));
    const CommandRun run = build("quiz.toml");
    EXPECT_EQ(run.status, 1);
    std::size_t at = 0;
    for (const char* want : {":1: error: title", ":4: error: question 1, answer",
                             ":5: error: question 1, second_answer",
                             ":6: error: question 1, picture", ":7: error: question 2, answer"}) {
        // Each search starts at the previous match, so a message that comes too early in the
        // output is not found. After a miss the position stays where it was, and the remaining
        // messages are still checked.
        const std::size_t found = run.err.find(want, at);
        EXPECT_NE(found, std::string::npos) << want << " not after byte " << at << " of\n"
                                            << run.err;
        at = found == std::string::npos ? at : found;
    }
}

TEST_F(QuizBuild, MissingOrForeignPlayerIsAnErrorWhileRewardCountAndClipFormatAreWarnings)
{
    // An Ogg header is none of the clip formats the build knows, which is worth a warning but does
    // not stop the build.
    write("clip.ogg", std::string("OggS and more"));
    write("quiz.toml", kHeader + std::string("kind = \"audio\"\nrewards = [\"un\"]\n") +
                           questions(1) + oneQuestion("answer = \"y\"\nclip = \"clip.ogg\"\n"));
    // Any executable but the player, such as the tool itself, lacks the player's marker.
    write("other.exe", tiny::image({}));
    CommandRun run;
    for (const auto& [player, message] :
         {std::pair<const char*, const char*>{"absent.exe", "absent.exe"},
          {"other.exe", "other.exe: error: not a Zibel player"}}) {
        run = runCommand(runBuildCommand,
                         {file("quiz.toml"), "-o", file("out.exe"), "--player", file(player)});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(file("out.exe")));
    }

    // The output is named in turn as each file the build reads: the player, the source and a clip
    // found only through the source. Writing there would destroy an input.
    for (const char* input : {"player.exe", "quiz.toml", "clip.ogg"}) {
        run = runCommand(runBuildCommand,
                         {file("quiz.toml"), "-o", file(input), "--player", file("player.exe")});
        EXPECT_EQ(run.status, 1) << input;
        EXPECT_NE(run.err.find("which the build reads"), std::string::npos) << run.err;
    }
    // The player was the output of the first round above; its unchanged bytes show that the
    // refusal comes before any writing.
    EXPECT_EQ(read("player.exe"), minimalPlayer());

    run = build("quiz.toml");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("warning: rewards: 1 codes for 2 questions"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(":11: warning: question 2, clip: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("not a WAV, MP3, MIDI, MPEG, WMV or AVI clip"), std::string::npos);
    EXPECT_NE(run.err.find(":6: warning: question 1, clip: none"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(file("out.exe")));
}

// A picture quiz with every kind of stored picture, two slots and paired hints.
const char kPictureQuiz[] =
    "title = \"Images \xC3\xA0 deviner\"\n"
    "author = \"Zo\xC3\xA9\"\n"
    "explanation = \"Qui est-ce ?\"\n"
    "kind = \"picture\"\n"
    "slots = 2\n"
    "slot_labels = [\"Pr\xC3\xA9nom\", \"Nom\"]\n"
    "hint_mode = \"hint-and-picture-when-solved\"\n"
    "colour = [51, 102, 255]\n"
    "rewards = [\"un\", \"deux\", \"\"]\n"
    "[[question]]\n"
    "answer = \"Marie\"\nsecond_answer = \"Curie\"\nhint = \"physique\"\nsecond_hint = \"1903\"\n"
    "picture = \"m\xC3\xA9"
    "dia/\xC3\xA9t\xC3\xA9.bmp\"\nanswer_picture = \"media/a1.png\"\n"
    "[[question]]\n"
    "answer = \"Victor\"\nhint = \"Les Mis\xC3\xA9rables\"\npicture = \"media/q2.gif\"\n"
    "[[question]]\n"
    "answer = \"Jules\"\nsecond_answer = \"Verne\"\npicture = \"media/q3.jpg\"\n";

void QuizBuild::writePictureQuiz() const
{
    // The literal is split after the accented letter because a hex escape takes every hex digit
    // that follows: the 'd' of "dia" would otherwise become part of \xA9. Picture paths in the
    // source are relative to src/, where quiz.toml is written.
    write("src/m\xC3\xA9"
          "dia/\xC3\xA9t\xC3\xA9.bmp",
          bmpFile());
    write("src/media/a1.png", pngFile());
    write("src/media/q2.gif", picture_files::gifFile());
    write("src/media/q3.jpg", picture_files::jpegFile());
    write("src/quiz.toml", std::string(kPictureQuiz));
}

// French authors name their folders and files with accents, the euro sign and the oe ligature:
// the tool takes each name as UTF-8, and on Windows opens and writes it through the wide file
// functions, whatever code page the system runs in.
TEST_F(QuizBuild, AccentedFolderSourceMediaAndOutputNames)
{
    const std::string folder = "Le\xC3\xA7ons d'\xC3\xA9t\xC3\xA9 \xE2\x82\xAC";  // Leçons d'été €
    const std::string media = "m\xC3\xA9"
                              "dias/fa\xC3\xA7"
                              "ade \xC5\x93uvre.bmp";  // médias/façade œuvre
    write(folder + "/" + media, bmpFile());
    write(folder + "/c\xC5\x93ur.toml",  // cœur.toml
          "title = \"R\xC3\xA9vision\"\nkind = \"picture\"\nrewards = [\"a\"]\n[[question]]\n"
          "answer = \"Lyon\"\npicture = \"" +
              media + "\"\n");
    const std::string output =
        folder + "/R\xC3\xA9vision \xC3\xA0 5 \xE2\x82\xAC.exe";  // Révision à 5 €
    CommandRun run = runCommand(runBuildCommand, {file(folder + "/c\xC5\x93ur.toml"), "-o",
                                                  file(output), "--player", file("player.exe")});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::u8path(file(folder))))
        names.push_back(e.path().filename().u8string());
    // Directory iteration has no fixed order. Sorted by bytes, the capital R comes before c and m.
    // Comparing the whole list also shows that the build left no other file, such as a temporary
    // one, beside its output.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"R\xC3\xA9vision \xC3\xA0 5 \xE2\x82\xAC.exe",
                                               "c\xC5\x93ur.toml",
                                               "m\xC3\xA9"
                                               "dias"}));

    // This folder does not exist yet, so extract has to create it, again under a name outside
    // ASCII.
    const std::string back = folder + "/extrait \xC5\x93";
    run = runCommand(runExtractCommand, {file(output), "-o", file(back)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read(back + "/question-01.bmp"), bmpFile());
}

TEST_F(QuizBuild, BuildExtractBuildGivesIdenticalResources)
{
    writePictureQuiz();
    CommandRun run = build("src/quiz.toml");
    ASSERT_EQ(run.status, 0) << run.err;

    run = runCommand(runExtractCommand, {file("out.exe"), "-o", file("back")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read("back/question-01.bmp"), bmpFile());
    EXPECT_EQ(read("back/answer-01.png"), pngFile());
    EXPECT_EQ(read("back/question-03.jpg"), read("src/media/q3.jpg"));

    // The second build writes out.exe again, so the first result is moved aside to be compared
    // with it.
    std::filesystem::rename(file("out.exe"), file("first.exe"));
    run = build("back/quiz.toml");
    ASSERT_EQ(run.status, 0) << run.err;
    // The comparison covers the whole executable, not just its resources, so the extracted source
    // must carry every field and every picture byte, and building must not depend on time or
    // folder.
    EXPECT_EQ(read("out.exe"), read("first.exe"));

    // How the player finds them: BMP, GIF and JPEG as "IMG" with exchanged nibbles, PNG raw.
    const std::vector<ResourceEntry> entries = resources("out.exe");
    // Question 1 has its picture under number 401 and its answer picture under 10401. The PNG is
    // looked up under both types below, since it must be stored as raw data and not under "IMG" as
    // well.
    const ResourceEntry* q1 =
        findResource(entries, ResourceName::fromText("IMG"), ResourceName::fromNumber(401));
    ASSERT_NE(q1, nullptr);
    EXPECT_EQ(q1->data[0], 0x24);  // 'B' (0x42) stored as 0x24
    const ResourceEntry* a1 = findResource(entries, ResourceName::fromNumber(kResourceTypeRawData),
                                           ResourceName::fromNumber(10401));
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->data, pngFile());
    EXPECT_EQ(findResource(entries, ResourceName::fromText("IMG"), ResourceName::fromNumber(10401)),
              nullptr);
}

TEST_F(QuizBuild, ClipsAreStoredUnchangedAndExtractedUnderTheirFormat)
{
    // The explicit length of 16 is needed because the text contains zero bytes; without it the
    // string would end after the fifth byte.
    const std::vector<unsigned char> wav = bytesOf(std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
    // The name ends in .bin while the content is a WAV header. The file comes back as clip-01.wav,
    // so the extension is chosen from the bytes and not from the source's name.
    write("clip.bin", wav);
    write("quiz.toml", kHeader + std::string("kind = \"audio\"\n") +
                           oneQuestion("answer = \"x\"\nclip = \"clip.bin\"\n"));
    ASSERT_EQ(build("quiz.toml").status, 0);
    const std::vector<ResourceEntry> entries = resources("out.exe");
    const ResourceEntry* clip =
        findResource(entries, ResourceName::fromText("IMG"), ResourceName::fromNumber(401));
    ASSERT_NE(clip, nullptr);
    // Unlike the BMP in the test above, a clip under "IMG" keeps its nibbles as they are.
    EXPECT_EQ(clip->data, wav);
    const CommandRun run = runCommand(runExtractCommand, {file("out.exe"), "-o", file("back")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read("back/clip-01.wav"), wav);
}

// The player shows a picture at most 260 x 260, and quizzes travel by mail: both are worth a
// warning when far exceeded, while the build still succeeds.
TEST_F(QuizBuild, WarnsAboutOversizedPicturesAndLargeQuizzes)
{
    write("big.bmp", picture_files::bmpFile(1000, 600));
    // Also larger than the player shows, but not by enough for a warning: question 2 must not
    // appear in the output. For the first picture, 1000 pixels shrink to 260, so 600 become 156,
    // and 600 rows of 3000 bytes plus 54 of headers make 1800054 bytes.
    write("fair.bmp", picture_files::bmpFile(500, 300));
    write("quiz.toml", kHeader + std::string("kind = \"picture\"\n") +
                           oneQuestion("answer = \"x\"\npicture = \"big.bmp\"\n") +
                           oneQuestion("answer = \"y\"\npicture = \"fair.bmp\"\n"));
    CommandRun run = build("quiz.toml");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(":7: warning: question 1, picture: " + file("big.bmp") +
                           " is 1000 x 600 pixels (1800054 bytes), but the player shows it at "
                           "most 260 x 156"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("question 2"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("MB"), std::string::npos) << run.err;

    std::vector<unsigned char> clip = bytesOf(std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
    // Zero bytes fill the clip up to 21 million, with the WAV header still in front. The message
    // counts a megabyte as a million bytes: in units of 1048576 the clip alone would be only about
    // 20.03.
    clip.resize(21 * 1000 * 1000);
    write("long.wav", clip);
    write("quiz.toml", kHeader + std::string("kind = \"audio\"\n") +
                           oneQuestion("answer = \"x\"\nclip = \"long.wav\"\n"));
    run = build("quiz.toml");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(file("out.exe") + ": warning: the quiz is 21 MB, more than the 20 MB"),
              std::string::npos)
        << run.err;
}

TEST_F(QuizBuild, PlainAndEncipheredPackages)
{
    write("quiz.toml", kHeader + questions(3));
    // The second round builds over the first out.exe. The reader reports whether it had to
    // decipher each block, and both must follow the switch; the source gives no rewards, yet the
    // reward codes are held to the same rule.
    for (const bool plain : {false, true}) {
        ASSERT_EQ(build("quiz.toml",
                        plain ? std::vector<std::string>{"--plain"} : std::vector<std::string>{})
                      .status,
                  0);
        LoadedQuiz loaded;
        std::string why;
        ASSERT_TRUE(readQuizFile(file("out.exe"), loaded, why)) << why;
        EXPECT_EQ(loaded.outcome, kLoadOk);
        EXPECT_EQ(loaded.reading.package.deciphered, !plain);
        EXPECT_EQ(loaded.reading.codes.deciphered, !plain);
    }
}

TEST_F(QuizBuild, InfoSummarisesTheQuiz)
{
    writePictureQuiz();
    ASSERT_EQ(build("src/quiz.toml").status, 0);
    const CommandRun run = runCommand(runInfoCommand, {file("out.exe")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The values come from kPictureQuiz: the colour 51, 102, 255 is 33, 66, FF in hex, and the
    // empty third reward still counts as a code. Picture sizes are those of the original files.
    for (const char* want :
         {"title:        Images \xC3\xA0 deviner", "kind:         picture (1)",
          "questions:    3, 2 answers each", "hint mode:    hint-and-picture-when-solved (3)",
          "colour:       #3366FF", "stored enciphered", "reward codes: 3,",
          "media:        3 question pictures, 1 answer pictures, 0 clips",
          "question 1: picture BMP, 78 bytes; answer picture PNG, 70 bytes;",
          "question 3: picture JPG, 287 bytes;"})
        EXPECT_NE(run.out.find(want), std::string::npos) << want << " not in\n" << run.out;
}

TEST_F(QuizBuild, ExtractRefusesToOverwriteAndNeedsAQuiz)
{
    write("quiz.toml", kHeader + questions(1));
    ASSERT_EQ(build("quiz.toml").status, 0);
    // A quiz.toml already in the target folder stands for the user's own work. Its content is
    // compared after the refusal, and only --force may replace it.
    write("back/quiz.toml", std::string("mine"));
    CommandRun run = runCommand(runExtractCommand, {file("out.exe"), "-o", file("back")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("already exists"), std::string::npos) << run.err;
    EXPECT_EQ(read("back/quiz.toml"), bytesOf("mine"));
    run = runCommand(runExtractCommand, {file("out.exe"), "-o", file("back"), "--force"});
    EXPECT_EQ(run.status, 0) << run.err;

    for (auto command : {runExtractCommand, runInfoCommand}) {
        run = runCommand(command, {file("player.exe"), "-o", file("none")});
        // info is given the executable alone, without -o, so for that command the first result is
        // thrown away and replaced before the checks.
        if (command == runInfoCommand)
            run = runCommand(command, {file("player.exe")});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("holds no quiz"), std::string::npos) << run.err;
    }
}

// A quiz whose reward codes are damaged or missing still reads, but extracting it without a word
// would give a source that builds a quiz without them.
TEST_F(QuizBuild, ExtractStopsAtUnreadableRewardCodesUnlessToldToGoOn)
{
    write("quiz.toml", kHeader + std::string("rewards = [\"un\", \"deux\"]\n") + questions(2));
    ASSERT_EQ(build("quiz.toml").status, 0);
    const ResourceName patch = ResourceName::fromText("PATCH");
    const ResourceName codes = ResourceName::fromNumber(kRewardCodesResourceId);
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "no reward codes" : "damaged reward codes");
        // The entries are read afresh from the intact out.exe in each round, so the damage of the
        // first round does not carry over into the second.
        std::vector<ResourceEntry> entries = resources("out.exe");
        if (missing)
            removeResource(entries, patch, codes);
        else
            putResource(entries, patch, codes, {0xDE, 0xAD, 0xBE, 0xEF});
        std::vector<unsigned char> damaged;
        std::string why;
        ASSERT_TRUE(writeResources(read("out.exe"), entries, damaged, why)) << why;
        write("damaged.exe", damaged);
        // The first round ends with a successful extract into this folder, and extract refuses to
        // overwrite files.
        std::filesystem::remove_all(file("back"));

        CommandRun run = runCommand(runExtractCommand, {file("damaged.exe"), "-o", file("back")});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("error: the reward codes could not be read"), std::string::npos)
            << run.err;
        // The stop must come before the source is written. This also lets the --keep-going run
        // below use the same folder without --force.
        EXPECT_FALSE(std::filesystem::exists(file("back/quiz.toml")));

        run = runCommand(runExtractCommand,
                         {file("damaged.exe"), "-o", file("back"), "--keep-going"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("warning: the reward codes could not be read"), std::string::npos)
            << run.err;
        const std::vector<unsigned char> source = read("back/quiz.toml");
        // "deux" occurs in the quiz only as the second reward code, so its absence shows that the
        // extracted source carries no codes, in keeping with the warning.
        EXPECT_EQ(std::string(source.begin(), source.end()).find("deux"), std::string::npos);
    }
}

TEST_F(QuizBuild, DefaultOutputIsNamedAfterTheQuiz)
{
    write("capitales/quiz.toml", kHeader + questions(1));
    write("src/maths.toml", kHeader + questions(1));
    const std::filesystem::path before = std::filesystem::current_path();
    // Without -o the output goes to the current folder, so the process moves into the scratch
    // folder for both builds. A source called quiz.toml gives its folder's name to the executable,
    // any other source its own name.
    std::filesystem::current_path(folder_);
    const CommandRun first =
        runCommand(runBuildCommand, {"capitales/quiz.toml", "--player", "player.exe"});
    const CommandRun second =
        runCommand(runBuildCommand, {"src/maths.toml", "--player", "player.exe"});
    // The current folder belongs to the whole process, so it is put back before any check; Windows
    // also cannot delete a folder that is still current.
    std::filesystem::current_path(before);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(std::filesystem::exists(file("capitales.exe")));
    EXPECT_TRUE(std::filesystem::exists(file("maths.exe")));
}

// The examples the README builds: each one builds cleanly and comes back whole from extract.
TEST_F(QuizBuild, ExamplesBuildWithoutWarningsAndRoundTrip)
{
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZIBEL_EXAMPLES)) {
        const std::filesystem::path source = entry.path() / "quiz.toml";
        if (!std::filesystem::exists(source))
            continue;
        ++examples;
        const std::string name = entry.path().filename().string();
        CommandRun run = runCommand(runBuildCommand, {source.string(), "-o", file(name + ".exe"),
                                                      "--player", file("player.exe")});
        EXPECT_EQ(run.status, 0) << name << "\n" << run.err;
        // Warnings do not change the status, so the error output must be empty too.
        EXPECT_EQ(run.err, "") << name;
        run = runCommand(runExtractCommand, {file(name + ".exe"), "-o", file(name)});
        // The second build needs the extracted source, so the test stops here if extract fails.
        ASSERT_EQ(run.status, 0) << name << "\n" << run.err;
        run =
            runCommand(runBuildCommand, {file(name + "/quiz.toml"), "-o", file(name + "-again.exe"),
                                         "--player", file("player.exe")});
        EXPECT_EQ(run.status, 0) << name << "\n" << run.err;
        // Equal executables mean that extract lost nothing the build stores.
        EXPECT_EQ(read(name + "-again.exe"), read(name + ".exe")) << name;
    }
    // Without this count an empty or moved examples folder would pass with nothing tested.
    EXPECT_GE(examples, 3);
}

TEST_F(QuizBuild, EveryCommandAnswersHelp)
{
    for (auto command : {runBuildCommand, runExtractCommand, runInfoCommand}) {
        const CommandRun run = runCommand(command, {"--help"});
        EXPECT_EQ(run.status, 0);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the usage text must open the standard output.
        EXPECT_EQ(run.out.rfind("usage: zibel ", 0), 0u) << run.out;
    }
}

}  // namespace
