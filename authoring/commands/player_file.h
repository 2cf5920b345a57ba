// The player that `zibel build` copies into a quiz and `zibel studio` carries in its page: the one
// given with --player, else the one beside the tool (exe/tool_path.h), checked and unsigned as
// package/quiz_build.h accepts it.
#pragma once

#include <string>
#include <vector>

#include "authoring/base/diagnostics.h"

// Reads the player at playerPath, or finds it when playerPath is empty (then set to where it was
// found). False, with an error in d (on `about` when no player is found), when there is none to
// use.
bool readPlayer(std::string& playerPath, const std::string& about,
                std::vector<unsigned char>& player, Diagnostics& d);
