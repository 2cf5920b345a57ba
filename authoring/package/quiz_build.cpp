/*
 * Makes a quiz executable in memory from a player's bytes. The player is first accepted, which
 * strips its signature, then the quiz's resources are written into a copy and the result is read
 * back for comparison. Size is a separate check that only warns. No function here touches the
 * disk; the names passed in serve the messages.
 */
#include "authoring/package/quiz_build.h"

#include <utility>

#include "authoring/exe/certificate_table.h"
#include "authoring/exe/pe_resources.h"
#include "authoring/package/quiz_verify.h"

namespace {

// Quizzes are sent by mail or through file-sharing services, which commonly take up to 20 MB.
constexpr std::size_t kLargeQuizBytes = 20 * 1000 * 1000;

}  // namespace

bool acceptPlayer(std::vector<unsigned char>& player, const std::string& playerName,
                  Diagnostics& d)
{
    std::vector<ResourceEntry> entries;
    std::vector<unsigned char> bare;
    std::string why;
    // The order matters: the Zibel test needs the entries that readResources fills, and the
    // signature is taken off only once the file is known to be a player.
    if (!readResources(player.data(), player.size(), entries, why))
        d.error(playerName, 0, "not a player executable: " + why);
    else if (!isZibelPlayer(entries))
        d.error(playerName, 0,
                "not a Zibel player: the executable lacks the player's ZIBELPLAYER resource; give "
                "the zibel-player.exe that came with this tool");
    else if (!dropSignature(player, bare, why))
        d.error(playerName, 0, "cannot take the player's signature off: " + why);
    else {
        // Replaced only after every check has passed, so a refused player keeps its bytes.
        player = std::move(bare);
        return true;
    }
    return false;
}

bool writeQuizExecutable(const std::vector<unsigned char>& player, const std::string& playerName,
                         const QuizSource& quiz, const QuizBlocks& blocks,
                         const std::vector<QuestionMedia>& media, const std::string& outputName,
                         std::vector<unsigned char>& exe, Diagnostics& d)
{
    std::vector<ResourceEntry> entries;
    std::string why;
    // Reads the entries again because acceptPlayer does not hand them out; the quiz's resource set
    // is built from them.
    if (!readResources(player.data(), player.size(), entries, why)) {
        d.error(playerName, 0, "not a player executable: " + why);
    } else if (!writeResources(player, quizResourceSet(entries, quiz, blocks, media), exe, why)) {
        d.error(playerName, 0, "cannot write the quiz into the player: " + why);
    } else if (!verifyQuizExecutable(exe, quiz, media, why)) {
        d.error(outputName, 0,
                "the written quiz does not read back as built (" + why + "); nothing was written");
    } else {
        return true;
    }
    // A result that failed the read-back is still in exe at this point; clearing it keeps a caller
    // from writing it out.
    exe.clear();
    return false;
}

void warnWhenLarge(const std::vector<unsigned char>& exe, const std::string& outputName,
                   Diagnostics& d)
{
    // Megabytes are decimal and rounded down: exactly 20,000,000 bytes gives no warning, and
    // 25,700,000 is reported as 25 MB.
    if (exe.size() > kLargeQuizBytes)
        d.warning(outputName, 0,
                  "the quiz is " + std::to_string(exe.size() / 1000000) +
                      " MB, more than the 20 MB that mail and file-sharing services commonly "
                      "take; smaller pictures or clips make it smaller");
}
