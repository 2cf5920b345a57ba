// The decoder against the PngSuite pictures: every valid one renders as libpng renders it, every
// corrupted one is refused, and interlaced pictures equal their plain twins.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "png_test_support.h"

namespace {

const std::string kSuite = ZIBEL_PNGSUITE_DIR;

std::vector<std::string> suiteFiles(bool corrupted)
{
    std::vector<std::string> names;
    DIR* dir = opendir(kSuite.c_str());
    if (!dir)
        return names;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 &&
            (name[0] == 'x') == corrupted)
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PngSuite, ValidPicturesMatchLibpng)
{
    std::vector<std::string> names = suiteFiles(false);
    ASSERT_GT(names.size(), 100u) << "PngSuite not found in " << kSuite;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> file = readFile(kSuite + "/" + name);
        Reference want;
        ASSERT_TRUE(decodeWithLibpng(file, &want));
        DibResult have = decodeToDib(file);
        ASSERT_EQ(have.stage, "") << "error 0x" << std::hex << have.error;
        ASSERT_EQ(uint32_t(have.format.width), want.width);
        ASSERT_EQ(uint32_t(have.format.height), want.height);
        // Only a 32-bit DIB carries alpha; libpng may report palette transparency as alpha.
        uint32_t mask = have.format.bitsPerPixel == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        int mismatches = 0;
        for (uint32_t y = 0; y < want.height && mismatches < 3; ++y)
            for (uint32_t x = 0; x < want.width && mismatches < 3; ++x) {
                uint32_t h = dibColour(have, x, y) & mask,
                         w = want.pixels[size_t(y) * want.width + x] & mask;
                if (h != w) {
                    ++mismatches;
                    ADD_FAILURE() << "pixel (" << x << "," << y << "): have 0x" << std::hex << h
                                  << ", want 0x" << w;
                }
            }
    }
}

TEST(PngSuite, CorruptedPicturesAreRefused)
{
    struct Case {
        const char* name;
        const char* stage;
        unsigned error;
    } cases[] = {
        {"xc1n0g08.png", "load", PngErrorUnsupported},  // colour type 1
        {"xc9n2c08.png", "load", PngErrorUnsupported},  // colour type 9
        {"xd0n2c08.png", "load", PngErrorUnsupported},  // bit depth 0
        {"xd3n2c08.png", "load", PngErrorUnsupported},  // bit depth 3
        {"xd9n2c08.png", "load", PngErrorUnsupported},  // bit depth 99
        {"xcrn0g04.png", "load", PngErrorBadData},      // signature bytes altered
        {"xlfn0g04.png", "load", PngErrorBadData},
        {"xs1n0g01.png", "load", PngErrorBadData},
        {"xs2n0g01.png", "load", PngErrorBadData},
        {"xs4n0g01.png", "load", PngErrorBadData},
        {"xs7n0g01.png", "load", PngErrorBadData},
        {"xdtn0g01.png", "decode", PngErrorBadData},  // no IDAT
    };
    std::vector<std::string> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibResult r = decodeToDib(readFile(kSuite + "/" + c.name));
        EXPECT_EQ(r.stage, c.stage);
        EXPECT_EQ(r.error, c.error) << "have 0x" << std::hex << r.error << ", want 0x" << c.error;
        seen.push_back(c.name);
    }
    // Chunk CRCs are not checked, so pictures damaged only there decode like their intact twins.
    for (auto [damaged, intact] :
         {std::pair{"xcsn0g01.png", "basn0g01.png"}, {"xhdn0g08.png", "basn0g08.png"}}) {
        SCOPED_TRACE(damaged);
        DibResult a = decodeToDib(readFile(kSuite + "/" + damaged));
        DibResult b = decodeToDib(readFile(kSuite + "/" + intact));
        EXPECT_EQ(a.stage, "");
        EXPECT_EQ(a.bits, b.bits);
        seen.push_back(damaged);
    }
    // Every corrupted picture of the suite is listed above.
    for (const std::string& name : suiteFiles(true))
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end())
            << name << " has no expectation";
}

TEST(PngSuite, InterlacedTwinsGiveIdenticalDibs)
{
    int pairs = 0;
    for (const std::string& name : suiteFiles(false)) {
        // basi* / basn* and s??i* / s??n* differ only in interlacing.
        bool twinned = name.compare(0, 4, "basi") == 0 || (name[0] == 's' && name[3] == 'i');
        if (!twinned)
            continue;
        std::string twin = name;
        twin[3] = 'n';
        SCOPED_TRACE(name);
        DibResult a = decodeToDib(readFile(kSuite + "/" + name));
        DibResult b = decodeToDib(readFile(kSuite + "/" + twin));
        ASSERT_EQ(a.stage, "");
        ASSERT_EQ(b.stage, "");
        EXPECT_EQ(a.format.bitsPerPixel, b.format.bitsPerPixel);
        EXPECT_EQ(a.bits, b.bits);
        ++pairs;
    }
    EXPECT_GT(pairs, 20);
}

}  // namespace
