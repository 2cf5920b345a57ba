// Where the running tool lives, to find the player that ships beside it.
#pragma once

#include <string>

// The folder of the running executable, or "" when it cannot be told.
std::string toolFolder();

// The player to copy when --player is not given: zibel-player.exe beside the tool, else the one
// this build made. Returns "" when neither exists; tried lists the places looked at.
std::string defaultPlayerPath(std::string& tried);
