// osslsigncode on POSIX systems.
#include "authoring/exe/code_signing_system.h"

const char* signerName()
{
    return "osslsigncode";
}

// Debian 12's osslsigncode (2.5) reads "-" as a file of that name.
const char* passwordFromStandardInput()
{
    return "/dev/stdin";
}
