/*
 * Feeds hand-made code streams to decodeLzw and compares the result code and the bytes handed
 * back. One table covers short streams, two tests sit on the limits of dictionary and input size,
 * and a last table makes one chosen allocation fail. The first two go through decode(); the
 * failure cases call decodeLzw directly, because they must see whether the output arguments were
 * touched. The failing allocator takes its settings from globals, which are set before it is
 * installed, and it is taken out before decode() runs again. On Windows one failure case also
 * needs a second thread to answer a message box.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/lzw.h"
#include "decode_helpers.h"
#include "stream_builder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Two digits and a space per byte, high half first: 0x8C becomes "8C ". Used in the failure
// messages.
std::string hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
        text += ' ';
    }
    return text;
}

// n codes 257 in a row after the literal 'a': the width goes from 9 to 9 + n.
StreamBuilder widened(int n)
{
    StreamBuilder stream;
    stream.code('a');
    // Each 257 is written in the width in force before it takes effect. For n = 3 they take 9, 10
    // and 11 bits, and the code after them is read in 12.
    for (int i = 0; i < n; ++i)
        stream.code(257, 9 + i);
    return stream;
}

// One stream with its expected outcome. The decoder holds the current string back until the next
// code has been accepted, so wantBytes of a failing stream lacks the last string: 'a', 'b', 'c'
// without an end code gives "ab".
struct StreamCase {
    const char* name;
    Bytes stream;
    int want;
    std::string wantBytes;  // what is handed back
};

class DecodeStream : public testing::TestWithParam<StreamCase> {};

TEST_P(DecodeStream, ResultAndHandedBackBytes)
{
    const StreamCase& c = GetParam();
    Decoded got = decode(c.stream);
    EXPECT_EQ(got.result, c.want) << "stream " << hex(c.stream);
    // Stops here when there is no output; an empty output passes, since even the stream of no
    // bytes must hand a buffer back.
    ASSERT_TRUE(got.handedBack) << "every result but a setup failure hands the output back";
    EXPECT_EQ(got.bytes, c.wantBytes) << "stream " << hex(c.stream);
}

// Codes are packed from the high bit down. 30 98 8C 70 00 splits into the 9-bit codes 0x61, 0x62,
// 0x63 and 256, with 4 bits left over. 30 C0 E0 00 gives 0x61, 259 and 256: 259 is not in the
// dictionary yet, so it stands for the current string plus its own first character, "aa", and the
// whole is "aaa". The lambda turns each name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Streams, DecodeStream,
    testing::Values(
        StreamCase{"abc", {0x30, 0x98, 0x8C, 0x70, 0x00}, kLzwOk, "abc"},
        StreamCase{"codeEqualToNextFree", {0x30, 0xC0, 0xE0, 0x00}, kLzwOk, "aaa"},
        StreamCase{"bitsAfterTheEndCodeIgnored",
                   {0x30, 0x98, 0x8C, 0x70, 0x00, 0xFF, 0x12},
                   kLzwOk,
                   "abc"},
        // Only the low 8 bits of the first code count.
        StreamCase{"firstCodeAbove255", StreamBuilder().code(0x161).code(256).bytes(), kLzwOk, "a"},
        StreamCase{"widthGrowsOnlyOn257",
                   StreamBuilder().code('a').code(257).code('b', 10).code(256, 10).bytes(), kLzwOk,
                   "ab"},
        // After 258 the current string "b" stays and 259 (now the next free code) is built from
        // it: "bb". A decoder that dropped the string or skipped the entry would give "abab".
        StreamCase{"resetKeepsCurrentString",
                   StreamBuilder().code('a').code('b').code(258).code(259).code(256).bytes(),
                   kLzwOk, "abbb"},
        StreamCase{"resetReturnsToNineBits",
                   StreamBuilder().code('a').code(257).code(258, 10).code('b').code(256).bytes(),
                   kLzwOk, "ab"},
        StreamCase{"resetForgetsEntries",
                   StreamBuilder().code('a').code('b').code('c').code(258).code(261).bytes(),
                   kLzwInvalid, "ab"},
        StreamCase{"empty", {}, kLzwTruncated, ""},
        StreamCase{"shorterThanFirstCode", {0x30}, kLzwTruncated, ""},
        StreamCase{"endsAfterFirstCode", {0x30, 0x80}, kLzwInvalid, ""},
        StreamCase{"endsWithoutEndCode", StreamBuilder().code('a').code('b').code('c').bytes(),
                   kLzwInvalid, "ab"},
        StreamCase{"codeAboveNextFree", StreamBuilder().code('a').code('b').code(261).bytes(),
                   kLzwInvalid, "a"},
        // 23 codes 257 give 32 bits, the widest allowed; 24 give 33.
        StreamCase{"width32", widened(23).code('b', 32).code(256, 32).bytes(), kLzwOk, "ab"},
        StreamCase{"width33", widened(24).code(256, 33).bytes(), kLzwInvalid, ""},
        // 9 + 9 + 10 + 11 bits leave one bit over; the 12-bit code then gathers that bit and one
        // whole byte before the input ends. Those 9 bits decide.
        StreamCase{"cutEndCodeGathering256", widened(3).code(256, 9).bytes(), kLzwOk, "a"},
        StreamCase{"cutCodeGatheringOther", widened(3).code(257, 9).bytes(), kLzwInvalid, ""}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// A run of literals adds one entry per code after the first: 3838 literals fill 259 to 4095.
Bytes literals(int count, bool endCode)
{
    // Every code fits the builder's default width, and it stays right however full the dictionary
    // gets, because only code 257 widens the codes.
    StreamBuilder stream;
    for (int i = 0; i < count; ++i)
        stream.code('a' + i % 26);
    if (endCode)
        stream.code(256);
    return stream.bytes();
}

std::string literalText(int count)
{
    // Must use the same letter cycle as literals(), whose decoded text this is.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

TEST(DecodeLimits, DictionaryFullUpTo4095ThenRefused)
{
    // Entries 259 to 4095 are 3837; one more literal is needed because the first adds no entry.
    constexpr int kFill = kLzwLastCode - kLzwFirstFreeCode + 2;  // 3838
    Decoded full = decode(literals(kFill, true));
    EXPECT_EQ(full.result, kLzwOk);
    EXPECT_EQ(full.bytes, literalText(kFill));

    Decoded over = decode(literals(kFill + 1, true));
    EXPECT_EQ(over.result, kLzwInvalid) << "the code that would add entry 4096";
    // Literal 3839 is refused before literal 3838, still held as the current string, is written,
    // so 3837 characters come out.
    EXPECT_EQ(over.bytes, literalText(kFill - 1));
}

TEST(DecodeLimits, InputOfMoreThan32768BytesRefused)
{
    // A valid stream padded with ignored zero bytes up to the limit, then one byte past it.
    Bytes stream = {0x30, 0x98, 0x8C, 0x70, 0x00};
    // The end code lies within the first 5 bytes, so the padding is never decoded and the two
    // calls differ in length alone.
    stream.resize(kLzwMaxInputBytes, 0);
    EXPECT_EQ(decode(stream).result, kLzwOk);
    stream.push_back(0);
    Decoded over = decode(stream);
    // The length is judged before any code is decoded: not even "abc" comes out, though the stream
    // starts with it.
    EXPECT_EQ(over.result, kLzwInvalid);
    EXPECT_EQ(over.bytes, "");
}

// Allocation failures, injected through the decoder's allocator: the Nth allocation (from 0) of
// the given size fails.
struct AllocationFailure {
    const char* name;
    std::size_t size;
    // Allocations of this size that succeed first: 0 fails the first one, 1 the second.
    int skip;
    // False for the working buffers made during setup, true once decoding has begun.
    bool handedBack;
    std::string wantBytes;
};

// Kept outside the allocator because its only parameter is the size.
std::size_t failSize = 0;
int failSkip = 0;

void* failingAllocator(std::size_t size)
{
    // The size is tested first, so other sizes don't use up the count. Once the count has passed 0
    // it goes negative, and later requests of that size succeed: one failure per setting.
    if (size == failSize && failSkip-- == 0)
        return nullptr;
    return std::malloc(size);
}

#ifdef _WIN32
}  // namespace
#include <windows.h>

#include <thread>
namespace {

// Waits for the decoder's message box, reads it and presses OK.
struct NoticeWatcher {
    bool seen = false;
    std::string text;
    HWND owner = nullptr;
    int visibleButtons = 0;
    bool okPresent = false;
    // Writes the fields above while the test thread is inside decodeLzw, so they may be read only
    // after join().
    std::thread thread;

    void start()
    {
        thread = std::thread([this] {
            // Gives up after 400 waits of 25 ms, about 10 seconds; seen then stays false and
            // join() can still return.
            for (int i = 0; i < 400 && !seen; ++i) {
                // #32770 is the window class of system dialogs, message boxes included.
                HWND box = FindWindowA("#32770", "information");
                if (!box) {
                    Sleep(25);
                    continue;
                }
                char buffer[256] = {};
                GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
                text = buffer;
                owner = GetWindow(box, GW_OWNER);
                okPresent = GetDlgItem(box, IDOK) != nullptr;
                // The callback captures nothing, as a Windows callback must be a plain function,
                // so the address of the counter travels in the LPARAM. Hidden buttons are not
                // counted.
                EnumChildWindows(
                    box,
                    [](HWND child, LPARAM counter) -> BOOL {
                        char cls[32] = {};
                        GetClassNameA(child, cls, sizeof cls);
                        if (lstrcmpiA(cls, "Button") == 0 && IsWindowVisible(child))
                            ++*reinterpret_cast<int*>(counter);
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&visibleButtons));
                seen = true;
                // Comes last, since the box and its controls are gone once OK is handled. It also
                // lets the blocked decodeLzw call go on.
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            }
        });
    }
    void join() { thread.join(); }
};
#endif

class DecodeOutOfMemory : public testing::TestWithParam<AllocationFailure> {
protected:
    // Runs even when an ASSERT leaves the test early, so the failing allocator can't reach another
    // test.
    void TearDown() override { setLzwAllocator(nullptr); }
};

TEST_P(DecodeOutOfMemory, ReturnsMinus4AndHandsBackOnlyWhileAddingEntries)
{
    const AllocationFailure& c = GetParam();
    failSize = c.size;
    failSkip = c.skip;
    setLzwAllocator(failingAllocator);
#ifdef _WIN32
    NoticeWatcher watcher;
    // Only this failure is expected to show the box; a watcher in the other cases would poll until
    // its time ran out.
    bool outputBuffer = c.size == static_cast<std::size_t>(kLzwMaxOutputBytes);
    if (outputBuffer)
        watcher.start();
#endif

    const Bytes stream = {0x30, 0x98, 0x8C, 0x70, 0x00};  // "abc": entries "ab" and "bc"
    // An address the decoder can't hand back, so an untouched pointer can be told from one that
    // was set, even to null.
    unsigned char sentinel = 0;
    unsigned char* output = &sentinel;
    int outputLength = -1;
    int result = decodeLzw(stream.data(), static_cast<int>(stream.size()), &output, &outputLength);
    setLzwAllocator(nullptr);

    EXPECT_EQ(result, kLzwOutOfMemory);
    // An entry is allocated before the current string is written: failing on "ab" leaves no
    // output, failing on "bc" leaves "a".
    if (c.handedBack) {
        ASSERT_NE(output, &sentinel);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(output), outputLength), c.wantBytes);
        std::free(output);
    } else {
        EXPECT_EQ(output, &sentinel) << "nothing is handed back after a setup failure";
        EXPECT_EQ(outputLength, -1);
    }
#ifdef _WIN32
    if (outputBuffer) {
        watcher.join();
        ASSERT_TRUE(watcher.seen) << "no message box captioned \"information\"";
        EXPECT_EQ(watcher.text, "Impossible d'allouer la memoire");
        EXPECT_EQ(watcher.owner, nullptr);
        EXPECT_TRUE(watcher.okPresent);
        EXPECT_EQ(watcher.visibleButtons, 1) << "OK only";
    }
#endif
    // The decoder works again once memory is back.
    EXPECT_EQ(decode(stream).bytes, "abc");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DecodeOutOfMemory,
    testing::Values(AllocationFailure{"inputBuffer", kLzwMaxInputBytes, 0, false, ""},
                    AllocationFailure{"stringBuffer", kLzwMaxStringBytes, 0, false, ""},
                    AllocationFailure{"outputBuffer", kLzwMaxOutputBytes, 0, false, ""},
                    AllocationFailure{"firstAddedEntry", 2, 0, true, ""},
                    AllocationFailure{"secondAddedEntry", 2, 1, true, "a"}),
    [](const testing::TestParamInfo<AllocationFailure>& info) { return info.param.name; });

}  // namespace
