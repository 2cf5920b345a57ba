// The generated settings header: the built-in block needs the key, expands to the link and footer
// settings, and ends deciphering at the key position that packages start from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/cipher.h"
#include "content/lzw.h"
#include "content/package_parser.h"
#include "zibel_settings.h"

TEST(Settings, KeyIsTwentyOneCodePage1252Bytes)
{
    EXPECT_EQ(kPackageKeyLength, 21);
    EXPECT_EQ(std::strlen(kPackageKeyText), 21u);
    EXPECT_EQ(std::memcmp(kPackageKey, kPackageKeyText, 21), 0);
    EXPECT_EQ(kPackageKey[21], 0);
}

TEST(Settings, BuiltInBlockNeedsTheKeyAndHoldsTheTexts)
{
    EXPECT_GE(kBuiltInBlockSize, 70);
    std::vector<unsigned char> block(kBuiltInBlock, kBuiltInBlock + kBuiltInBlockSize);
    unsigned char* out = nullptr;
    int outLength = 0;
    EXPECT_NE(decodeLzw(block.data(), kBuiltInBlockSize, &out, &outLength), kLzwOk)
        << "the stored block must not expand without deciphering";
    std::free(out);
    out = nullptr;

    const int end =
        decipherBlock(block.data(), kBuiltInBlockSize, kPackageKey, kPackageKeyLength, 0);
    EXPECT_EQ(end, kPackageKeyPosition);
    EXPECT_EQ(kPackageKeyPosition, (kBuiltInBlockSize - 1) % kPackageKeyLength);
    ASSERT_EQ(decodeLzw(block.data(), kBuiltInBlockSize, &out, &outLength), kLzwOk);
    QuizState state;
    EXPECT_EQ(parseBuiltInBlock(out, outLength, &state), kPackageOk);
    std::free(out);
    EXPECT_STREQ(state.linkText, kLinkTextSetting);
    EXPECT_STREQ(state.footerText, kFooterTextSetting);
}
