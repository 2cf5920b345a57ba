// Where the running tool lives, to find the player that ships beside it.
#pragma once

#include <string>

// The folder of the running executable, or "" when it cannot be told.
std::string toolFolder();

// A program the tool runs: the file of that name beside the tool (as a Windows author may put
// it there), else the bare name, for the system to look up on the PATH.
std::string programBesideTool(const char* name);

// The player to copy when --player is not given: zibel-player.exe beside the tool, else the one
// this build made. Returns "" when neither exists; tried lists the places looked at.
std::string defaultPlayerPath(std::string& tried);
