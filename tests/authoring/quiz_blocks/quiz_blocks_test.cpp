// Storing blocks: reset codes leave the decoded bytes alone, and an enciphered block never expands
// without its key, which the player would otherwise take as a plain block full of noise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "authoring/package/lzw_encoder.h"
#include "authoring/package/lzw_stream.h"
#include "authoring/package/quiz_blocks.h"
#include "content/cipher.h"
#include "content/lzw.h"
#include "zibel_settings.h"

namespace {

// Checks reset codes and stored blocks by round trips. sample turns a seed into repeatable noise,
// encodeLzw or storeBlock makes a stream of it, and decode runs the player's decoder over the
// stream and returns the bytes and the result code. Enciphered blocks are decoded twice: as
// stored, where decoding must fail, and after deciphering, where the data must come back.
std::vector<unsigned char> decode(const std::vector<unsigned char>& stream, int* result)
{
    unsigned char* out = nullptr;
    int length = 0;
    *result = decodeLzw(stream.data(), static_cast<int>(stream.size()), &out, &length);
    // A failed decode may leave out null; the length then counts as 0, so the vector is empty and
    // length is not used.
    std::vector<unsigned char> bytes(out, out + (out ? length : 0));
    std::free(out);
    return bytes;
}

std::vector<unsigned char> sample(unsigned seed, std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (unsigned char& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after very few
        // steps.
        b = static_cast<unsigned char>(seed >> 16);
    }
    return bytes;
}

TEST(ResetCodes, KeepTheDecodedBytes)
{
    for (const std::size_t size : {1u, 2u, 40u, 9000u}) {
        const std::vector<unsigned char> data = sample(static_cast<unsigned>(size), size);
        const std::vector<unsigned char> stream = encodeLzw(data.data(), data.size());
        for (int count : {1, 3}) {
            const std::vector<unsigned char> varied = insertResetCodes(stream, count);
            EXPECT_NE(varied, stream);
            int result;
            EXPECT_EQ(decode(varied, &result), data) << size << " bytes, " << count << " resets";
            EXPECT_EQ(result, kLzwOk);
        }
    }
    EXPECT_EQ(insertResetCodes({0x12}, 2), std::vector<unsigned char>{0x12});  // unreadable: as is
}

// Over many small blocks some enciphered streams expand by chance; each stored one must not, and
// must decipher back to its bytes.
TEST(StoreBlock, EncipheredBlocksNeedTheKey)
{
    int varied = 0;
    for (unsigned seed = 0; seed < 3000; ++seed) {
        // Sizes run from 3 to 42 bytes: seed 45 gives 3 + 5 = 8.
        const std::vector<unsigned char> data = sample(seed, 3 + seed % 40);
        StoredBlock block;
        std::string why;
        ASSERT_TRUE(storeBlock(data, true, kPackageKeyPosition, block, why)) << why;
        varied += block.resetCodesAdded > 0;
        int result;
        decode(block.bytes, &result);
        ASSERT_NE(result, kLzwOk) << "seed " << seed;
        // decipherBlock works in place, so it gets a copy.
        std::vector<unsigned char> deciphered = block.bytes;
        decipherBlock(deciphered.data(), static_cast<int>(deciphered.size()), kPackageKey,
                      kPackageKeyLength, kPackageKeyPosition);
        ASSERT_EQ(decode(deciphered, &result), data) << "seed " << seed;
        EXPECT_EQ(result, kLzwOk);
    }
    EXPECT_GT(varied, 0) << "no sample needed a reset code: the search above went untested";
}

TEST(StoreBlock, RefusesWhatThePlayerCannotExpand)
{
    StoredBlock block;
    std::string why;
    EXPECT_FALSE(storeBlock({}, true, 0, block, why));
    // The limit is tested from both sides: 30001 bytes are refused with a message naming 30000,
    // and exactly 30000 pass.
    EXPECT_FALSE(storeBlock(std::vector<unsigned char>(30001, 'a'), false, 0, block, why));
    EXPECT_NE(why.find("30000"), std::string::npos) << why;
    EXPECT_TRUE(storeBlock(std::vector<unsigned char>(30000, 'a'), false, 0, block, why)) << why;
}

}  // namespace
