// Runs decodeLzw over a byte vector and keeps what it hands back.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "content/lzw.h"

struct Decoded {
    int result = 1;
    bool handedBack = false;
    std::string bytes;
};

inline Decoded decode(const std::vector<unsigned char>& stream)
{
    unsigned char* output = nullptr;
    int outputLength = -1;
    Decoded decoded;
    // An empty vector goes in as a null pointer with length 0, so nothing rests on what data()
    // returns for it.
    decoded.result = decodeLzw(stream.empty() ? nullptr : stream.data(),
                               static_cast<int>(stream.size()), &output, &outputLength);
    // The pointer decides, not the length: an output of 0 bytes still counts as handed back and is
    // freed.
    if (output) {
        decoded.handedBack = true;
        decoded.bytes.assign(reinterpret_cast<const char*>(output), outputLength);
        std::free(output);
    }
    return decoded;
}
