// The command line and the console in UTF-8, whatever the system's own code page. The build takes
// one of console_utf8_posix.cpp and console_utf8_win.cpp.
#pragma once

#include <string>
#include <vector>

// The command's arguments in UTF-8. On Windows argv holds ANSI text, so they are taken again from
// the wide command line, whose last argc entries they are.
std::vector<std::string> commandArgumentsUtf8(int argc, char** argv);

// Makes a Windows console show the UTF-8 that the command prints; nothing elsewhere, or when the
// output goes to a file or a pipe.
void useUtf8Console();
