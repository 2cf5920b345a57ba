#include "authoring/package/quiz_blocks.h"

#include "authoring/package/lzw_encoder.h"
#include "authoring/package/lzw_stream.h"
#include "content/cipher.h"
#include "content/lzw.h"
#include "zibel_settings.h"

namespace {

// Reset codes tried before giving up; each try fails to expand plainly with a chance of about
// 99.6%, so more than a handful is never needed.
constexpr int kMaxResetCodes = 64;

void encipher(std::vector<unsigned char>& bytes, int keyPosition)
{
    decipherBlock(bytes.data(), static_cast<int>(bytes.size()), kPackageKey, kPackageKeyLength,
                  keyPosition);
}

}  // namespace

bool storeBlock(const std::vector<unsigned char>& decoded, bool encipherIt, int keyPosition,
                StoredBlock& block, std::string& why)
{
    block = StoredBlock{};
    block.decodedSize = decoded.size();
    if (decoded.empty()) {
        why = "an empty block cannot be stored";
        return false;
    }
    if (decoded.size() > static_cast<std::size_t>(kLzwMaxOutputBytes)) {
        why = std::to_string(decoded.size()) + " bytes decoded, more than the player's " +
              std::to_string(kLzwMaxOutputBytes);
        return false;
    }
    const std::vector<unsigned char> stream = encodeLzw(decoded.data(), decoded.size());
    for (int resets = 0; resets <= kMaxResetCodes; ++resets) {
        block.bytes = insertResetCodes(stream, resets);
        block.resetCodesAdded = resets;
        if (block.bytes.size() > static_cast<std::size_t>(kLzwMaxInputBytes)) {
            why = std::to_string(block.bytes.size()) +
                  " bytes compressed, more than the player's " + std::to_string(kLzwMaxInputBytes);
            return false;
        }
        if (!encipherIt)
            return true;
        encipher(block.bytes, keyPosition);
        // A block that does not expand as stored is never taken as stored by the player, whatever
        // its content would be.
        if (!lzwExpands(block.bytes.data(), static_cast<int>(block.bytes.size())))
            return true;
    }
    why = "every enciphered form of the block also expands without deciphering";
    return false;
}
