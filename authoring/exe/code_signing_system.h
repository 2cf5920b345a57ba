// What signing needs from the system, from code_signing_posix.cpp or code_signing_win.cpp (the
// build takes one).
#pragma once

// The file name of osslsigncode on this system.
const char* signerName();

// The name osslsigncode's -readpass takes for its standard input.
const char* passwordFromStandardInput();
