#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "content/cipher.h"

namespace {

using Bytes = std::vector<unsigned char>;

const Bytes kKey = [] {
    // 21 bytes, one of them outside ASCII, like the package key.
    Bytes key = {'Z', 'i', 'b', 'e', 'l', '-', 'c', 'l', 0xE9, '-', '2',
                 '0', '2', '6', '-', 'q', 'u', 'i', 'z', '!',  '!'};
    return key;
}();

Bytes randomBlock(std::size_t size)
{
    std::mt19937 random(static_cast<unsigned>(size));
    Bytes block(size);
    for (auto& b : block)
        b = static_cast<unsigned char>(random());
    return block;
}

TEST(Cipher, SmallBlockByHand)
{
    Bytes block = {0x10, 0x20, 0x30, 0x40};
    const Bytes key = {0x01, 0x02};
    EXPECT_EQ(decipherBlock(block.data(), 4, key.data(), 2, 1), 0);
    EXPECT_EQ(block, (Bytes{0x10, 0x22, 0x31, 0x42})) << "key bytes 1, 0, 1 on bytes 1 to 3";
}

struct EndCase {
    int length;
    int start;
    int wantEnd;
};

TEST(Cipher, EndPositions)
{
    const EndCase cases[] = {
        {70, 0, 6},    // the built-in block: the quiz package goes on from 6
        {22, 0, 0},    // 21 bytes changed: exactly once round the key
        {2, 20, 0},    // the last key byte, then back to 0
        {1, 5, 5},     // byte 0 only: nothing changes
        {0, 5, 5},     // no bytes
        {30, 27, 14},  // a start outside the key is brought into it first (27 -> 6)
    };
    for (const EndCase& c : cases) {
        Bytes block = randomBlock(c.length);
        EXPECT_EQ(decipherBlock(block.data(), c.length, kKey.data(), 21, c.start), c.wantEnd)
            << "length " << c.length << " from " << c.start;
    }
}

TEST(Cipher, RoundTripLeavesByteZeroAndRestoresTheBlock)
{
    for (int start : {0, 6, 20}) {
        const Bytes original = randomBlock(30000);
        Bytes block = original;
        int end = decipherBlock(block.data(), 30000, kKey.data(), 21, start);
        EXPECT_EQ(block[0], original[0]);
        int changed = 0;
        for (std::size_t i = 1; i < block.size(); ++i)
            changed += block[i] != original[i];
        EXPECT_EQ(changed, 29999) << "every byte from 1 on is XORed with a non-zero key byte";
        EXPECT_EQ(decipherBlock(block.data(), 30000, kKey.data(), 21, start), end);
        EXPECT_EQ(block, original) << "from " << start;
    }
}

TEST(Cipher, NoKeyChangesNothing)
{
    Bytes block = randomBlock(10);
    const Bytes original = block;
    EXPECT_EQ(decipherBlock(block.data(), 10, kKey.data(), 0, 3), 3);
    EXPECT_EQ(block, original);
}

}  // namespace
