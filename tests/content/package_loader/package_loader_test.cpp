// The package loader on real resources: each case writes "PATCH" 104 and 105 into a copy of this
// test program, loads the copy as a data file and runs the loader on it. The
// message boxes are the real ones, caught and closed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "authoring/base/file_io.h"
#include "authoring/exe/pe_resources.h"
#include "authoring/package/lzw_encoder.h"
#include "authoring/package/quiz_blocks.h"
#include "authoring/package/quiz_package.h"
#include "authoring/source/quiz_source.h"
#include "content/cipher.h"
#include "content/package_loader_win.h"
#include "tests/support/message_box_catcher_win.h"
#include "tests/support/package_bytes.h"
#include "zibel_settings.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The result is a bare LZW stream, ready to store as a plain block or to hand to encipher(). Empty
// input would give an empty stream, so callers pass at least one byte.
Bytes compress(const Bytes& plain)
{
    return encodeLzw(plain.data(), plain.size());
}

// Enciphers by running the loader's own deciphering routine, so it relies on the cipher undoing
// itself when key and position are the same. The position is where in the key the first byte
// starts: a block enciphered from 0 does not decipher from kPackageKeyPosition. The block is taken
// by value because the routine works in place, which leaves the caller's copy unchanged.
Bytes encipher(Bytes block, int position)
{
    decipherBlock(block.data(), static_cast<int>(block.size()), kPackageKey, kPackageKeyLength,
                  position);
    return block;
}

Bytes toBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// The colour of a solid brush; CLR_INVALID for anything else.
COLORREF solidColour(HBRUSH brush)
{
    LOGBRUSH info = {};
    if (GetObjectA(brush, sizeof info, &info) != static_cast<int>(sizeof info) ||
        info.lbStyle != BS_SOLID)
        return CLR_INVALID;
    return info.lbColor;
}

// The board paints with the accent brush: it must be in the colour the loader left in the record.
COLORREF recordColour(const QuizState& state)
{
    return RGB(state.accentRed, state.accentGreen, state.accentBlue);
}

// The explicit length 2 keeps the leading zero bytes; built from the literal alone, the string
// would stop at the first zero and be empty. The link text and the footer text follow, each ended
// by '|'.
const Bytes kPlainBuiltIn = compress(toBytes(std::string("\0\0", 2) + "http://lien|Pied de page|"));
// A copy made before any test runs, so that a later comparison with kBuiltInBlock shows whether
// loading changed the original.
const Bytes kStoredBuiltIn(kBuiltInBlock, kBuiltInBlock + kBuiltInBlockSize);

// A copy of this executable with the given "PATCH" resources, written by the authoring tool's
// resource writer and loaded as a data file.
class PatchedModule {
public:
    // A null resource is left out; an empty one is written with no bytes.
    PatchedModule(const Bytes* package, const Bytes* codes)
    {
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        // Passing 0 as the number makes Windows choose a unique name and create an empty file
        // under it. The name is therefore taken from here on, and the destructor deletes the file
        // even when a later step fails.
        GetTempFileNameA(folder, "zpl", 0, path_);
        Bytes image;
        std::vector<ResourceEntry> entries;
        Bytes patched;
        std::string error;
        if (!readWholeFile(self, image, error) ||
            !readResources(image.data(), image.size(), entries, error)) {
            // A constructor cannot use the ASSERT macros, since they return a value-less result
            // from the function. The failure is recorded and module_ stays null, so each test must
            // check module() before it goes on.
            ADD_FAILURE() << error;
            return;
        }
        const ResourceName type = ResourceName::fromText("PATCH");
        // The test program has no "PATCH" resources of its own, so a resource skipped here is
        // really missing from the copy and not inherited from the original.
        if (package != nullptr)
            putResource(entries, type, ResourceName::fromNumber(104), *package);
        if (codes != nullptr)
            putResource(entries, type, ResourceName::fromNumber(105), *codes);
        if (!writeResources(image, entries, patched, error) ||
            !writeFileAtomically(path_, patched, error)) {
            ADD_FAILURE() << error;
            return;
        }
        // As a data file the copy is mapped for reading its resources, and none of its code runs.
        module_ = LoadLibraryExA(path_, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~PatchedModule()
    {
        // The module must be released before the file is deleted, because Windows refuses to
        // delete a file that is still mapped.
        if (module_ != nullptr)
            FreeLibrary(module_);
        DeleteFileA(path_);
    }
    // A copy would free the same module and delete the same file a second time.
    PatchedModule(const PatchedModule&) = delete;
    PatchedModule& operator=(const PatchedModule&) = delete;

    HMODULE module() const { return module_; }

    // The bytes of a resource as the module holds them now; null when it is missing.
    std::unique_ptr<Bytes> resource(int id) const
    {
        HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(id), "PATCH");
        if (found == nullptr)
            return nullptr;
        // The pointer leads into the mapped module itself, not to a private copy. Reading it after
        // a load therefore shows any change the loader made in place. A resource of size 0 gives
        // an empty vector, which stays distinct from the null returned for a missing one.
        const unsigned char* data =
            static_cast<const unsigned char*>(LockResource(LoadResource(module_, found)));
        return std::make_unique<Bytes>(data, data + SizeofResource(module_, found));
    }

private:
    char path_[MAX_PATH] = {};
    HMODULE module_ = nullptr;
};

// Counts the nodes really linked in the list. This can differ from questionCount: the fallback
// quiz announces 7 questions but links 2 nodes.
int nodeCount(const QuizState& state)
{
    int n = 0;
    for (QuestionNode* node = state.questions.first; node != nullptr; node = node->next)
        ++n;
    return n;
}

// Each code ends with CR LF, the last one too: rewardLines(2) gives "CODE1\r\nCODE2\r\n".
std::string rewardLines(int lines)
{
    std::string s;
    for (int k = 1; k <= lines; ++k)
        s += "CODE" + std::to_string(k) + "\r\n";
    return s;
}

}  // namespace

TEST(PackageLoader, LoadsPlainAndEncipheredBlocks)
{
    enum Cipher { kPlain, kEnciphered };
    struct Case {
        const char* name;
        Cipher
            builtIn;  // enciphered: the program's own built-in block, which ends at kPackageKeyPosition
        Cipher package;  // enciphered from where the built-in block ended, or from 0
        Cipher codes;    // enciphered from 0
        int slots;
        int hintMode;
        int hintTexts;
        int kindByte;
        int rewardLines;
    } cases[] = {
        {"all plain, one slot", kPlain, kPlain, kPlain, 1, 0, 0, 1, 3},
        {"all enciphered, package from 6", kEnciphered, kEnciphered, kEnciphered, 2, 3, 2, 2, 3},
        {"plain built-in, package from 0", kPlain, kEnciphered, kPlain, 1, 1, 1, 3, 3},
        {"enciphered built-in, plain package", kEnciphered, kPlain, kEnciphered, 2, 6, 2, 4, 3},
        {"hint mode 2", kEnciphered, kEnciphered, kPlain, 1, 2, 1, 1, 3},
        {"hint mode 4", kPlain, kPlain, kEnciphered, 2, 4, 1, 1, 3},
        {"hint mode 5", kEnciphered, kEnciphered, kEnciphered, 1, 5, 0, 1, 3},
        {"hint mode 7", kPlain, kEnciphered, kEnciphered, 2, 7, 1, 1, 3},
        {"hint mode 8", kEnciphered, kPlain, kPlain, 1, 8, 0, 1, 3},
        {"hint mode 200", kEnciphered, kEnciphered, kPlain, 1, 200, 0, 1, 3},
        {"kind byte 0", kEnciphered, kEnciphered, kEnciphered, 1, 0, 0, 0, 3},
        {"fewer reward lines", kEnciphered, kEnciphered, kEnciphered, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const Bytes& builtIn = c.builtIn == kEnciphered ? kStoredBuiltIn : kPlainBuiltIn;
        const int packageFrom = c.builtIn == kEnciphered ? kPackageKeyPosition : 0;
        Bytes package =
            compress(samplePackage(3, c.slots, c.hintMode, c.hintTexts, c.kindByte).bytes);
        if (c.package == kEnciphered)
            package = encipher(package, packageFrom);
        Bytes codes = compress(toBytes(rewardLines(c.rewardLines)));
        if (c.codes == kEnciphered)
            codes = encipher(codes, 0);
        PatchedModule patched(&package, &codes);
        ASSERT_NE(patched.module(), nullptr) << c.name;

        MessageBoxCatcher catcher;
        QuizState state;
        EXPECT_EQ(loadPackageFrom(&state, patched.module(), builtIn.data(),
                                  static_cast<int>(builtIn.size())),
                  kLoadOk)
            << c.name;
        EXPECT_TRUE(catcher.boxes().empty()) << c.name << ": " << catcher.boxes()[0].text;

        EXPECT_STREQ(state.linkText, c.builtIn == kEnciphered ? kLinkTextSetting : "http://lien")
            << c.name;
        EXPECT_STREQ(state.footerText,
                     c.builtIn == kEnciphered ? kFooterTextSetting : "Pied de page")
            << c.name;
        EXPECT_EQ(state.kind, c.kindByte - 1) << c.name;
        EXPECT_EQ(state.questionCount, 3) << c.name;
        EXPECT_EQ(state.slotsPerQuestion, c.slots) << c.name;
        EXPECT_STREQ(state.title, "Titre") << c.name;
        EXPECT_STREQ(state.slotLabel2, "Droite") << c.name;
        EXPECT_EQ(state.hintMode, c.hintMode) << c.name;
        EXPECT_EQ(state.accentRed, 10) << c.name;
        EXPECT_EQ(state.accentGreen, 20) << c.name;
        EXPECT_EQ(state.accentBlue, 30) << c.name;
        EXPECT_EQ(solidColour(state.accentBrush), recordColour(state)) << c.name;
        ASSERT_EQ(nodeCount(state), 3) << c.name;
        const bool hinted = c.hintTexts > 0;
        for (int k = 0; k < 3; ++k) {
            const std::string n = std::to_string(k + 1);
            const QuestionNode* node = questionAt(&state, k);
            EXPECT_EQ(node->answer1, "a" + n) << c.name;
            EXPECT_EQ(node->answer2, c.slots == 2 ? "b" + n : "") << c.name;
            EXPECT_EQ(node->questionText, "q" + n) << c.name;
            EXPECT_EQ(node->hint, hinted ? "h" + n : "") << c.name;
            EXPECT_EQ(state.rewardCodes[k], k < c.rewardLines ? "CODE" + n : "") << c.name;
        }
        EXPECT_EQ(state.rewardCodes[3][0], '\0') << c.name;

        // Deciphering worked on copies: the resources and the block are as stored, byte 0 included.
        ASSERT_NE(patched.resource(104), nullptr) << c.name;
        EXPECT_EQ(*patched.resource(104), package) << c.name;
        EXPECT_EQ(*patched.resource(105), codes) << c.name;
        EXPECT_EQ(Bytes(kBuiltInBlock, kBuiltInBlock + kBuiltInBlockSize), kStoredBuiltIn)
            << c.name;
    }
}

TEST(PackageLoader, ReportsEachFailureAndLeavesTheRecordAsDocumented)
{
    const Bytes garbage = {0x31, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const Bytes package = encipher(compress(samplePackage(2, 1, 1, 1).bytes), kPackageKeyPosition);
    const Bytes wrongPosition = encipher(compress(samplePackage(2, 1, 1, 1).bytes), 0);
    Bytes cut = samplePackage(2, 1, 1, 1).bytes;
    cut.pop_back();
    const Bytes truncatedPackage = encipher(compress(cut), kPackageKeyPosition);
    const Bytes codes = compress(toBytes(rewardLines(2)));
    const Bytes longCode = compress(toBytes("A\r\n" + std::string(260, 'c') + "\r\n"));
    const Bytes empty;

    enum Record { kNothing, kFallback, kLinkOnly, kQuizWithoutCodes };
    struct Case {
        const char* name;
        const Bytes* builtIn;
        const Bytes* package;  // null: no resource 104
        const Bytes* codes;    // null: no resource 105
        LoadOutcome want;
        const char* message;
        Record record;
    } cases[] = {
        {"built-in block that never expands", &garbage, &package, &codes, kLoadBuiltInBlockFailed,
         "Erreur dans le d\xE9"
         "cryptage",
         kNothing},
        {"no resource 104", &kStoredBuiltIn, nullptr, &codes, kLoadNoPackage, kNoPackageMessage,
         kFallback},
        {"empty resource 104", &kStoredBuiltIn, &empty, &codes, kLoadNoPackage, kNoPackageMessage,
         kFallback},
        {"resource 104 that never expands", &kStoredBuiltIn, &garbage, &codes, kLoadPackageFailed,
         "Erreur dans le d\xE9"
         "cryptage des reponses",
         kLinkOnly},
        {"package enciphered from the wrong position", &kStoredBuiltIn, &wrongPosition, &codes,
         kLoadPackageFailed,
         "Erreur dans le d\xE9"
         "cryptage des reponses",
         kLinkOnly},
        {"package that ends early", &kStoredBuiltIn, &truncatedPackage, &codes, kLoadPackageFailed,
         "Erreur dans le d\xE9"
         "cryptage des reponses",
         kLinkOnly},
        {"no resource 105", &kStoredBuiltIn, &package, nullptr, kLoadRewardCodesFailed,
         "Erreur dans le d\xE9"
         "cryptage des codes",
         kQuizWithoutCodes},
        {"resource 105 that never expands", &kStoredBuiltIn, &package, &garbage,
         kLoadRewardCodesFailed,
         "Erreur dans le d\xE9"
         "cryptage des codes",
         kQuizWithoutCodes},
        {"reward code of 260 bytes", &kStoredBuiltIn, &package, &longCode, kLoadRewardCodesFailed,
         "Erreur dans le d\xE9"
         "cryptage des codes",
         kQuizWithoutCodes},
    };
    for (const Case& c : cases) {
        PatchedModule patched(c.package, c.codes);
        ASSERT_NE(patched.module(), nullptr) << c.name;
        if (c.package == &empty) {
            ASSERT_NE(patched.resource(104), nullptr) << "the empty resource is there";
            EXPECT_TRUE(patched.resource(104)->empty());
        }
        MessageBoxCatcher catcher;
        QuizState state;
        EXPECT_EQ(loadPackageFrom(&state, patched.module(), c.builtIn->data(),
                                  static_cast<int>(c.builtIn->size())),
                  c.want)
            << c.name;
        ASSERT_EQ(catcher.boxes().size(), 1u) << c.name;
        const CaughtMessageBox& box = catcher.boxes()[0];
        EXPECT_EQ(box.text, c.message) << c.name;
        EXPECT_EQ(box.caption, "Zibel") << c.name;
        EXPECT_EQ(box.owner, nullptr) << c.name;
        EXPECT_EQ(box.buttons, static_cast<UINT>(MB_OK)) << c.name;
        EXPECT_EQ(box.icon, 0u) << c.name;

        const bool linked = c.record != kNothing;
        EXPECT_STREQ(state.linkText, linked ? kLinkTextSetting : "") << c.name;
        EXPECT_STREQ(state.footerText, linked ? kFooterTextSetting : "") << c.name;
        EXPECT_EQ(state.rewardCodes[0][0], '\0') << c.name;
        EXPECT_EQ(solidColour(state.accentBrush), recordColour(state)) << c.name;
        switch (c.record) {
        case kNothing:
        case kLinkOnly:
            EXPECT_EQ(state.questionCount, 0) << c.name;
            EXPECT_EQ(nodeCount(state), 0) << c.name;
            EXPECT_STREQ(state.title, "nom du zibel") << c.name;
            EXPECT_STREQ(state.author, " createur") << c.name;
            EXPECT_EQ(state.kind, 0) << c.name;
            EXPECT_EQ(state.accentRed, 90) << c.name;
            break;
        case kFallback:
            EXPECT_STREQ(state.title, "Nom du zibel") << c.name;
            EXPECT_STREQ(state.author, "Createur zibel") << c.name;
            EXPECT_STREQ(state.explanation, "Explications du zibel") << c.name;
            EXPECT_STREQ(state.slotLabel1, "TEST") << c.name;
            EXPECT_STREQ(state.slotLabel2, "TEST") << c.name;
            EXPECT_EQ(state.questionCount, 7) << c.name;
            EXPECT_EQ(state.slotsPerQuestion, 1) << c.name;
            EXPECT_EQ(state.hintMode, 3) << c.name;
            EXPECT_EQ(state.kind, 1) << c.name;
            EXPECT_EQ(state.accentRed, 51) << c.name;
            EXPECT_EQ(state.accentGreen, 102) << c.name;
            EXPECT_EQ(state.accentBlue, 255) << c.name;
            ASSERT_EQ(nodeCount(state), 2) << c.name;
            EXPECT_STREQ(questionAt(&state, 1)->answer1, "TEST") << c.name;
            EXPECT_STREQ(questionAt(&state, 1)->answer2, "TEST") << c.name;
            EXPECT_STREQ(questionAt(&state, 1)->questionText, "emplacement") << c.name;
            EXPECT_EQ(questionAt(&state, 6), questionAt(&state, 1)) << c.name;
            break;
        case kQuizWithoutCodes:
            EXPECT_EQ(state.questionCount, 2) << c.name;
            EXPECT_EQ(nodeCount(state), 2) << c.name;
            EXPECT_STREQ(state.title, "Titre") << c.name;
            EXPECT_STREQ(questionAt(&state, 1)->hint, "h2") << c.name;
            EXPECT_EQ(state.accentBlue, 30) << c.name;
            break;
        }
    }
}

TEST(PackageLoader, ProgramWithoutPackageSaysSoWithoutTheKeyAndShowsTheFallbackQuiz)
{
    // This test program carries no "PATCH" resources: loadPackage reads its own built-in block and
    // then finds no package.
    MessageBoxCatcher catcher;
    QuizState state;
    loadPackage(&state);
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, kNoPackageMessage);
    // The comparison with kNoPackageMessage would still pass if that constant itself contained the
    // key, so the text is searched separately.
    EXPECT_EQ(catcher.boxes()[0].text.find(kPackageKeyText), std::string::npos)
        << "the package key must never be shown";
    EXPECT_EQ(catcher.boxes()[0].caption, "Zibel");
    EXPECT_STREQ(state.linkText, kLinkTextSetting);
    EXPECT_STREQ(state.footerText, kFooterTextSetting);
    EXPECT_EQ(state.questionCount, 7);
    EXPECT_EQ(nodeCount(state), 2);
}

TEST(PackageLoader, ReadsWhatTheAuthoringToolStores)
{
    QuizSource quiz;
    quiz.title.bytes = "Capitales d'Europe";
    quiz.author.bytes = "L'\xE9quipe";
    quiz.explanation.bytes = "\xC9"
                             "crivez la capitale";
    quiz.slotLabel1.bytes = "Pays";
    quiz.slotLabel2.bytes = "Ville";
    quiz.kind = 1;
    quiz.slots = 2;
    quiz.hintMode = 6;
    quiz.colour = {{46, 94, 140}};
    for (int k = 1; k <= 3; ++k) {
        QuizQuestion q;
        q.text.bytes = "Question " + std::to_string(k);
        q.answer.bytes = "R\xE9ponse " + std::to_string(k);
        q.secondAnswer.bytes = k == 2 ? "-" : "Autre " + std::to_string(k);
        q.hint.bytes = "Indice " + std::to_string(k);
        q.secondHint.bytes = "Second " + std::to_string(k);
        quiz.questions.push_back(q);
    }
    for (const char* code : {"Un", "Deux", "Trois"}) {
        SourceText t;
        t.bytes = code;
        quiz.rewards.push_back(t);
    }

    for (bool enciphered : {true, false}) {
        StoredBlock package, codes;
        std::vector<unsigned char> packageBytes;
        std::string why;
        ASSERT_TRUE(writePackageBytes(quiz, packageBytes, why)) << why;
        ASSERT_TRUE(storeBlock(packageBytes, enciphered, kPackageKeyPosition, package, why)) << why;
        ASSERT_TRUE(storeBlock(writeRewardBytes(quiz), enciphered, 0, codes, why)) << why;
        PatchedModule patched(&package.bytes, &codes.bytes);
        ASSERT_NE(patched.module(), nullptr);

        MessageBoxCatcher catcher;
        QuizState state;
        EXPECT_EQ(loadPackageFrom(&state, patched.module(), kBuiltInBlock, kBuiltInBlockSize),
                  kLoadOk)
            << "enciphered " << enciphered;
        EXPECT_TRUE(catcher.boxes().empty());
        EXPECT_EQ(state.title, quiz.title.bytes);
        EXPECT_EQ(state.author, quiz.author.bytes);
        EXPECT_EQ(state.explanation, quiz.explanation.bytes);
        EXPECT_EQ(state.slotLabel2, quiz.slotLabel2.bytes);
        EXPECT_EQ(state.kind, 1);
        EXPECT_EQ(state.slotsPerQuestion, 2);
        EXPECT_EQ(state.hintMode, 6);
        EXPECT_EQ(state.accentRed, 46);
        EXPECT_EQ(state.accentGreen, 94);
        EXPECT_EQ(state.accentBlue, 140);
        EXPECT_EQ(solidColour(state.accentBrush), recordColour(state));
        ASSERT_EQ(state.questionCount, 3);
        ASSERT_EQ(nodeCount(state), 3);
        for (int k = 0; k < 3; ++k) {
            const QuizQuestion& q = quiz.questions[static_cast<std::size_t>(k)];
            const QuestionNode* node = questionAt(&state, k);
            EXPECT_EQ(node->questionText, q.text.bytes);
            EXPECT_EQ(node->answer1, q.answer.bytes);
            EXPECT_EQ(node->answer2, q.secondAnswer.bytes);
            EXPECT_EQ(node->hint, q.hint.bytes);
            EXPECT_EQ(state.rewardCodes[k], quiz.rewards[static_cast<std::size_t>(k)].bytes);
        }
    }
}
