// The commands of the `zibel` tool. Each takes the arguments after its name and returns the exit
// status; each answers --help.
#pragma once

int runNewCommand(int argc, char** argv);
int runBuildCommand(int argc, char** argv);
int runExtractCommand(int argc, char** argv);
int runInfoCommand(int argc, char** argv);
int runSignCommand(int argc, char** argv);
int runSetResourceCommand(int argc, char** argv);
int runGetResourceCommand(int argc, char** argv);
int runJudgeCommand(int argc, char** argv);
int runCheckCommand(int argc, char** argv);
int runHtmlCommand(int argc, char** argv);
int runScormCommand(int argc, char** argv);
int runStudioCommand(int argc, char** argv);
