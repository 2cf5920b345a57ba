// Storing a decoded block as the player reads it: compressed, and enciphered unless plain. Reading
// it back is the player's own reader's work (content/quiz_reader.h).
#pragma once

#include <string>
#include <vector>

struct StoredBlock {
    std::vector<unsigned char> bytes;
    std::size_t decodedSize = 0;
    int resetCodesAdded = 0;  // see insertResetCodes: 0 unless the plain try would have succeeded
};

// Compresses `decoded` and, when encipher is set, enciphers it from keyPosition with the package
// key. An enciphered block is made so that expanding it without deciphering fails, as the player
// tries that first. Fails (with the limit broken in why) when the decoded bytes pass the
// decoder's 30000 or the stream its 32768.
bool storeBlock(const std::vector<unsigned char>& decoded, bool encipher, int keyPosition,
                StoredBlock& block, std::string& why);
