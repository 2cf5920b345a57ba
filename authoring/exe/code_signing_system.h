// What signing needs from the system, from code_signing_posix.cpp or code_signing_win.cpp (the
// build takes one): the signer's name, the shell's quoting, and running a command through it.
#pragma once

#include <string>

// The file name of osslsigncode on this system.
const char* signerName();

// One argument for the shell that runShellCommand uses: sh on POSIX, cmd.exe on Windows (where
// file names cannot hold a double quote).
std::string shellQuoted(const std::string& arg);

// The name osslsigncode's -readpass takes for its standard input.
const char* passwordFromStandardInput();

// Runs command through the shell, with input (when not null) on its standard input. started is
// false when the shell could not be run at all; the result is true when the command ended with
// status 0.
bool runShellCommand(const std::string& command, const char* input, bool& started);
