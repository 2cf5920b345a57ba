// Texts for the judging commands: answers as the player holds them, and the command line in UTF-8.
#pragma once

#include <string>
#include <vector>

// Converts a UTF-8 answer to code page 1252 as the player holds it: at most 259 bytes, no zero
// byte. On failure *error says what is wrong, naming the text by its role ("the typed answer").
bool answerTextToCp1252(const std::string& utf8, const char* role, std::string* out,
                        std::string* error);

// The command's arguments in UTF-8. On Windows argv holds ANSI text, so they are taken again from
// the wide command line, whose last argc entries they are.
std::vector<std::string> commandArgumentsUtf8(int argc, char** argv);

// Makes a Windows console show the UTF-8 that the command prints; nothing elsewhere, or when the
// output goes to a file or a pipe.
void useUtf8Console();
