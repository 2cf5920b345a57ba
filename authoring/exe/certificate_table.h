// Finding and removing the certificate table that signs an image.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The Authenticode signature of an image: the certificate table that data directory 4 (security)
// names by file offset, and where the fields lie that a signature's digest leaves out.
struct PeSignature {
    bool present = false;  // the security directory names a table
    std::size_t tableOffset = 0;
    std::size_t tableSize = 0;
    bool afterSections = false;        // the table lies in the file, after every section's data
    std::size_t checksumOffset = 0;    // the optional header's checksum field
    std::size_t directoryOffset = 0;   // the security directory entry; 0 when the image has none
    std::vector<unsigned char> pkcs7;  // the first certificate's PKCS#7 SignedData
    std::string problem;               // "" when the table is whole, else what is wrong with it
};

// Reads the signature of the image exe[0, size). False with an error when the bytes are not a
// PE32/PE32+ image; an unsigned image gives present == false.
bool readSignature(const unsigned char* exe, std::size_t size, PeSignature& signature,
                   std::string& error);

// The image without its signature: the certificate table cut off the end of the file, the
// security directory cleared and the checksum made anew. An unsigned image comes out unchanged.
// False with an error when the table is not at the end of the file.
bool dropSignature(const std::vector<unsigned char>& exe, std::vector<unsigned char>& out,
                   std::string& error);
