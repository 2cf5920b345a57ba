/*
 * Gets the bytes of a player in three steps: settle the path, read the whole file, and let
 * acceptPlayer decide on the bytes. The first step that fails ends the work with false.
 */
#include "authoring/commands/player_file.h"

#include "authoring/base/file_io.h"
#include "authoring/exe/tool_path.h"
#include "authoring/package/quiz_build.h"

bool readPlayer(std::string& playerPath, const std::string& about,
                std::vector<unsigned char>& player, Diagnostics& d)
{
    if (playerPath.empty()) {
        std::string tried;
        // Written to the caller's string, so the errors below name the file that was found.
        playerPath = defaultPlayerPath(tried);
        if (playerPath.empty()) {
            d.error(about, 0,
                    "no player to copy: give --player PATH (looked for " + tried +
                        "; build it with 'cmake --build --preset windows --target zibel-player')");
            return false;
        }
    }
    std::string why;
    if (!readWholeFile(playerPath, player, why)) {
        d.error(playerPath, 0, "cannot read the player: " + why);
        return false;
    }
    return acceptPlayer(player, playerPath, d);
}
