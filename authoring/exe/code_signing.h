// Signing a quiz with Authenticode through osslsigncode, run as a program, so that Windows names
// the author as its publisher. The key is a PKCS#12 file (.pfx); its password is read from a file
// or from the environment and handed to osslsigncode on its standard input or by the file's
// name, never on a command line, and is never printed.
#pragma once

#include <string>
#include <vector>

// The environment variable that holds the password when no password file is given.
constexpr const char* kSignPasswordVariable = "ZIBEL_SIGN_PASSWORD";

struct SigningKey {
    std::string certificate;   // the .pfx file
    std::string passwordFile;  // "" to take the password from kSignPasswordVariable, if set
};

// Signs the executable `exe` into `out` (SHA-256). False with an error (osslsigncode's own
// messages among it) when osslsigncode is missing or fails, or its output does not carry a
// signature that matches the file.
bool signExecutable(const std::vector<unsigned char>& exe, const SigningKey& key,
                    std::vector<unsigned char>& out, std::string& error);
