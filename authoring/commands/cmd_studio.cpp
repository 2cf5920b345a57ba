// zibel studio: writes zibel-studio.html, the page where authors make, try and export quizzes
// offline, with the player that its exports copy carried inside it.
#include <cstdio>
#include <string>
#include <vector>

#include "authoring/base/diagnostics.h"
#include "authoring/base/file_io.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/commands/console_utf8.h"
#include "authoring/commands/player_file.h"
#include "authoring/html/base64.h"
#include "studio_assets.h"

namespace {

const char kUsage[] =
    "usage: zibel studio [-o FILE.html] [--player zibel-player.exe]\n"
    "\n"
    "Writes Zibel Studio: one web page, in French, where a quiz is made, tried with the player's\n"
    "own judge and exported as the quiz executable (the same bytes as 'zibel build') and the web\n"
    "page (the same bytes as 'zibel html'), offline, in any modern browser. The page carries\n"
    "the player that its executables copy; the author's files never leave the browser.\n"
    "\n"
    "  -o, --output FILE.html  the page to write (default: zibel-studio.html in the current\n"
    "                          folder)\n"
    "  --player PLAYER.exe     the player to carry (default: zibel-player.exe beside this tool,\n"
    "                          else the one this build made)\n"
    "\n"
    "See docs/studio.md.\n";

}  // namespace

int runStudioCommand(int argc, char** argv)
{
    useUtf8Console();
    CommandLine args("studio", kUsage);
    std::string output = "zibel-studio.html", playerPath;
    args.option("-o,--output", &output, "a file name");
    args.option("--player", &playerPath, "a file name");
    if (const int status = args.parse(argc, argv); status >= 0)
        return status;
    if (!args.positional().empty())
        return args.misuse("the studio takes no quiz; open one in the page");

    Diagnostics d;
    if (!kStudioPageBuilt)
        d.error(output, 0,
                "this zibel was built without the studio's cores (emcc was not found); install "
                "Debian's emscripten package and build again");
    std::vector<unsigned char> player;
    if (!d.hasErrors())
        readPlayer(playerPath, output, player, d);
    if (!d.hasErrors()) {
        std::string page(reinterpret_cast<const char*>(kStudioPageBefore), kStudioPageBeforeSize);
        page += base64(player);
        page.append(reinterpret_cast<const char*>(kStudioPageAfter), kStudioPageAfterSize);
        std::string why;
        if (!writeFileAtomically(output, std::vector<unsigned char>(page.begin(), page.end()), why))
            d.error(output, 0, why);
        else
            std::printf("wrote %s: %zu bytes, with the player %s\n", output.c_str(), page.size(),
                        playerPath.c_str());
    }
    d.print(stderr);
    return d.hasErrors() ? 1 : 0;
}
