// osslsigncode on Windows.
#include "authoring/exe/code_signing_system.h"

const char* signerName()
{
    return "osslsigncode.exe";
}

const char* passwordFromStandardInput()
{
    return "-";
}
