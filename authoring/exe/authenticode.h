// What `zibel info` tells of a signed quiz: who signed it, and whether the file is still the one
// that was signed. The signature's cryptography itself is left to Windows and to
// `osslsigncode verify`; this reads the PKCS#7 SignedData of the certificate table and compares
// the digest it carries with the file's own.
#pragma once

#include <string>
#include <vector>

#include "authoring/exe/certificate_table.h"

struct SignatureReport {
    std::string signer;   // the signing certificate's subject, "CN=..., O=..." (UTF-8)
    std::string problem;  // "" when the signature is whole and matches the file, else what is wrong
};

// `signature` is what readSignature found in exe, which must be present.
SignatureReport inspectSignature(const std::vector<unsigned char>& exe,
                                 const PeSignature& signature);

// The SHA-256 digest of bytes.
std::vector<unsigned char> sha256(const std::vector<unsigned char>& bytes);
