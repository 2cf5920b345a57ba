// The resource reader and writer on a real mingw executable (the checker, built with windres
// resources) and on hand-built images with broken trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "authoring/base/file_io.h"
#include "authoring/exe/pe_resources.h"
#include "tiny_image.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Goes by the string's length, not by a terminator, so embedded and trailing zero bytes become
// part of the resource data.
Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

ResourceName num(unsigned short n)
{
    return ResourceName::fromNumber(n);
}
ResourceName str(const char* s)
{
    return ResourceName::fromText(s);
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed read
// the caller therefore goes on with whatever bytes holds, and the test is already marked as
// failed.
Bytes readFixture(const char* path)
{
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(readWholeFile(path, bytes, error)) << error;
    return bytes;
}

std::vector<ResourceEntry> readOrFail(const Bytes& exe)
{
    std::vector<ResourceEntry> entries;
    std::string error;
    EXPECT_TRUE(readResources(exe.data(), exe.size(), entries, error)) << error;
    return entries;
}

// Checks only that the write succeeds; callers pass the result back through readOrFail to learn
// whether it is right.
Bytes writeOrFail(const Bytes& exe, const std::vector<ResourceEntry>& entries)
{
    Bytes out;
    std::string error;
    EXPECT_TRUE(writeResources(exe, entries, out, error)) << error;
    return out;
}

// The identity of a resource: type, name and language, without its data. sorted orders by it and
// expectSameResources pairs entries by it.
auto key(const ResourceEntry& e)
{
    return std::make_tuple(e.type, e.name, e.language);
}

std::vector<ResourceEntry> sorted(std::vector<ResourceEntry> entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const ResourceEntry& a, const ResourceEntry& b) { return key(a) < key(b); });
    return entries;
}

// One line per resource for failure messages. An entry of type 10, name 1, language 0x409 with 6
// bytes prints as "10/1/1033 (6 bytes)", the language being in decimal.
std::string dump(const std::vector<ResourceEntry>& entries)
{
    std::string out;
    for (const ResourceEntry& e : entries)
        out += resourceNameText(e.type) + "/" + resourceNameText(e.name) + "/" +
               std::to_string(e.language) + " (" + std::to_string(e.data.size()) + " bytes)\n";
    return out;
}

// Compares two lists without regard to order by sorting copies of both. The sizes are asserted
// first because the loop indexes both lists by the same i. That ASSERT leaves only this helper, so
// the calling test continues after a mismatch.
void expectSameResources(const std::vector<ResourceEntry>& have,
                         const std::vector<ResourceEntry>& want)
{
    const auto a = sorted(have), b = sorted(want);
    ASSERT_EQ(a.size(), b.size()) << "have:\n" << dump(a) << "want:\n" << dump(b);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(key(a[i]) == key(b[i])) << "have " << dump({a[i]}) << "want " << dump({b[i]});
        EXPECT_EQ(a[i].data, b[i].data) << dump({a[i]});
    }
}

// The header fields of a PE image that the writer is allowed to change.
struct Headers {
    // These four are offsets into the file, usable with tiny::get32. The members below them are
    // values already read from the headers.
    std::size_t fileHeader, optionalHeader, sectionTable, resourceDirectory;
    unsigned sections;
    std::uint32_t sizeOfImage, sizeOfInitializedData, sectionAlignment;
};

// Walks from the pointer at 0x3C past the 4-byte PE signature to the file header, then 20 bytes on
// to the optional header, whose stored size leads to the section table. Nothing is checked against
// the length of b, so it must hold complete headers.
Headers headersOf(const Bytes& b)
{
    Headers h{};
    h.fileHeader = tiny::get32(b, 0x3C) + 4;
    h.sections = b[h.fileHeader + 2] | (b[h.fileHeader + 3] << 8);
    h.optionalHeader = h.fileHeader + 20;
    // The optional header's magic is 0x010B for PE32 and 0x020B for PE32+, so its high byte tells
    // the two apart.
    const bool is64 = b[h.optionalHeader + 1] == 0x02;
    h.sectionTable = h.optionalHeader + (b[h.fileHeader + 16] | (b[h.fileHeader + 17] << 8));
    // The data directories start at 96 in PE32 and at 112 in PE32+. The resource directory is
    // entry 2 at 8 bytes each, which gives 112 and 128.
    h.resourceDirectory = h.optionalHeader + (is64 ? 128 : 112);
    // This field and the two after it sit at the same offsets in PE32 and PE32+, so they need no
    // distinction by is64.
    h.sizeOfInitializedData = tiny::get32(b, h.optionalHeader + 8);
    h.sectionAlignment = tiny::get32(b, h.optionalHeader + 32);
    h.sizeOfImage = tiny::get32(b, h.optionalHeader + 56);
    return h;
}

// Reads a 32-bit field of a 40-byte section header. The field offsets used by the tests are 8 for
// virtual size, 12 for address, 16 for raw size, 20 for file offset and 36 for characteristics.
std::uint32_t sectionField(const Bytes& b, const Headers& h, unsigned index, std::size_t field)
{
    return tiny::get32(b, h.sectionTable + 40 * index + field);
}

// The resources windres put into the checker (see checker.rc).
std::vector<ResourceEntry> checkerResources()
{
    // The explicit lengths keep the closing zero byte: "hello" plus its terminator is 6 bytes.
    // Without them the string would end before the zero and the comparison with the file would
    // fail. The picture entry has no such terminator.
    return {
        {num(10), num(1), 0x409, text(std::string("hello\0", 6))},
        {num(10), num(1), 0x40C, text(std::string("bonjour\0", 8))},
        {num(10), str("GREETING"), 0, text(std::string("named\0", 6))},
        {str("IMG"), num(401), 0, text("picture bytes")},
        {str("PATCH"), num(104), 0, {1, 2, 3, 4}},
    };
}

TEST(PeResourceReader, SeesTheTreeWindresWrote)
{
    const Bytes exe = readFixture(ZIBEL_CHECKER_EXE);
    std::vector<ResourceEntry> entries = readOrFail(exe);
    // The version block is checked only for presence and a plausible size, then removed, so that
    // what remains can be compared exactly with checkerResources. version is read before the
    // removal changes the vector it was looked up in.
    const ResourceEntry* version = findResource(entries, num(kResourceTypeVersion), num(1));
    ASSERT_NE(version, nullptr) << dump(entries);
    EXPECT_GT(version->data.size(), 100u);
    removeResourceType(entries, num(kResourceTypeVersion));
    expectSameResources(entries, checkerResources());
}

TEST(PeResourceReader, AnImageWithoutResourcesHasNone)
{
    for (const char* path : {ZIBEL_BARE_EXE}) {
        std::vector<ResourceEntry> entries = readOrFail(readFixture(path));
        EXPECT_TRUE(entries.empty()) << dump(entries);
    }
    EXPECT_TRUE(readOrFail(tiny::image({})).empty());
}

// Each case edits the checker's resources; the written image must read back as exactly the edited
// list, whatever the order, sizes, names or languages.
TEST(PeResourceWriter, RoundTripsEditsOfARealExecutable)
{
    // The edits are plain function pointers, which works because none of the lambdas captures
    // anything.
    struct Case {
        const char* what;
        void (*edit)(std::vector<ResourceEntry>&);
    } cases[] = {
        {"unchanged", [](std::vector<ResourceEntry>&) {}},
        {"replace one language of several",
         [](std::vector<ResourceEntry>& e) {
             // With a language given, putResource touches just that language, so the 0x409 entry
             // of the same name has to survive. The next case leaves the language out, which
             // replaces all of them.
             putResource(e, num(10), num(1), 0x40C, text("salut"));
         }},
        {"replace a resource, dropping its other languages",
         [](std::vector<ResourceEntry>& e) { putResource(e, num(10), num(1), text("one")); }},
        {"names that sort by code unit, a prefix first, before numbers",
         [](std::vector<ResourceEntry>& e) {
             // Added out of order on purpose for the sort: by code unit the names run A, AB, ABC,
             // B, Z_9, a, because capitals come before small letters. PATCH also holds the number
             // 104, so names and numbers meet in one directory.
             for (const char* n : {"B", "AB", "A", "ABC", "a", "Z_9"})
                 putResource(e, str("PATCH"), str(n), text(n));
             // The highest and the lowest number a resource can have, under types that sort after
             // and before the existing named ones.
             putResource(e, str("ZZ"), num(65535), text("top"));
             putResource(e, str("AA"), num(0), text("bottom"));
         }},
        {"odd and empty sizes",
         [](std::vector<ResourceEntry>& e) {
             // Zero, one and 4097 bytes. The last two are no multiple of 4, and 4097 is one byte
             // more than a 4096-byte page, so lost padding or a rounded-up length would show as
             // different data.
             putResource(e, str("IMG"), num(402), {});
             putResource(e, str("IMG"), num(403), Bytes(1, 0xA5));
             putResource(e, str("IMG"), num(404), Bytes(4097, 0x5A));
         }},
        {"a megabyte",
         [](std::vector<ResourceEntry>& e) {
             Bytes big(1 << 20);
             // The first term alone repeats every 256 bytes; the second shifts the pattern by one
             // for each 512-byte block. Byte 0 is 0 and byte 512 is 3585 modulo 256, which is 1,
             // so a block swapped with its neighbour is noticed.
             for (std::size_t i = 0; i < big.size(); ++i)
                 big[i] = static_cast<unsigned char>(i * 7 + (i >> 9));
             putResource(e, num(10), num(7), std::move(big));
         }},
        {"many resources of one type",
         [](std::vector<ResourceEntry>& e) {
             for (unsigned short id = 10400; id < 10496; ++id)
                 putResource(e, str("IMG"), num(id), text(std::to_string(id)));
         }},
        {"nothing left", [](std::vector<ResourceEntry>& e) { e.clear(); }},
    };
    const Bytes exe = readFixture(ZIBEL_CHECKER_EXE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reads the list anew for each case, so one edit never builds on another.
        std::vector<ResourceEntry> entries = readOrFail(exe);
        c.edit(entries);
        const Bytes out = writeOrFail(exe, entries);
        // The expected value is the edited list itself, so this covers the resources left alone as
        // well as the changed ones. For "nothing left" it demands a readable image with no
        // resources.
        expectSameResources(readOrFail(out), entries);
    }
}

struct SectionHeader {
    std::string name;
    std::uint32_t virtualSize, rva, rawSize, rawPointer, characteristics;
};

// Decodes the section table in file order. The tests rely on that order when they take the last
// entries as the tail of the image.
std::vector<SectionHeader> sectionsOf(const Bytes& b)
{
    const Headers h = headersOf(b);
    std::vector<SectionHeader> out;
    for (unsigned i = 0; i < h.sections; ++i) {
        const std::size_t at = h.sectionTable + 40 * i;
        std::string name(b.begin() + at, b.begin() + at + 8);
        // A section name is padded with zeros to 8 bytes and has no terminator when it uses all 8.
        // ".rsrc" is cut to 5 characters, while a full-length name stays whole.
        name.resize(name.find('\0') == std::string::npos ? 8 : name.find('\0'));
        out.push_back({name, sectionField(b, h, i, 8), sectionField(b, h, i, 12),
                       sectionField(b, h, i, 16), sectionField(b, h, i, 20),
                       sectionField(b, h, i, 36)});
    }
    return out;
}

// Rounds up to a multiple of alignment, which must not be zero: with 0x1000, 0x1001 becomes 0x2000
// and 0x1000 stays. The sum is done in 64 bits, so adding alignment - 1 to a 32-bit value cannot
// wrap.
std::uint32_t alignedTo(std::uint64_t value, std::uint32_t alignment)
{
    return static_cast<std::uint32_t>((value + alignment - 1) / alignment * alignment);
}

// Fails at the first byte of exe[0, end) that out changed outside the ranges given as {offset,
// length}.
void expectOnlyTheseChanged(const Bytes& exe, const Bytes& out, std::size_t end,
                            std::vector<std::pair<std::size_t, std::size_t>> allowed)
{
    // Both images are indexed up to end, so each must be at least that long. An allowed range may
    // reach past end and is clipped there. Callers include offset 64 of the optional header, the
    // checksum, because a changed image may carry a different one.
    std::vector<bool> mayChange(end, false);
    for (const auto& [at, n] : allowed)
        for (std::size_t i = at; i < at + n && i < end; ++i)
            mayChange[i] = true;
    for (std::size_t i = 0; i < end; ++i)
        if (!mayChange[i] && out[i] != exe[i]) {
            // The casts make the bytes print as numbers instead of raw characters.
            ADD_FAILURE() << "byte " << i << " changed from " << int(exe[i]) << " to "
                          << int(out[i]);
            return;
        }
}

Bytes strippedChecker()
{
    return readFixture(ZIBEL_STRIPPED_EXE);
}

// A linker ends an image with .rsrc, then .reloc. The tree takes the old resource section's place
// (or, without one, the place of .reloc) and .reloc moves behind it, as it was.
TEST(PeResourceWriter, RebuildsTheResourceSectionInPlaceAndMovesTheRelocations)
{
    for (const char* path : {ZIBEL_STRIPPED_EXE, ZIBEL_BARE_STRIPPED_EXE}) {
        SCOPED_TRACE(path);
        const Bytes exe = readFixture(path);
        std::vector<ResourceEntry> entries = readOrFail(exe);
        // Large enough to grow the section by many pages, so that .reloc has to move in memory as
        // well as in the file.
        putResource(entries, str("PATCH"), num(105), Bytes(70000, 0x11));
        const Bytes out = writeOrFail(exe, entries);
        expectSameResources(readOrFail(out), entries);

        const Headers before = headersOf(exe), after = headersOf(out);
        const std::vector<SectionHeader> was = sectionsOf(exe), is = sectionsOf(out);
        ASSERT_EQ(was.back().name, ".reloc");
        // Tells the two fixtures apart by the section just before .reloc. The assertion above
        // makes sure that .reloc really is last, which the index arithmetic here depends on.
        const bool hadResources = was[was.size() - 2].name == ".rsrc";
        ASSERT_EQ(is.size(), was.size() + (hadResources ? 0 : 1));
        // The section whose address and file offset the new tree must take over. With five
        // sections it is index 3, the old .rsrc, when there are resources, and index 4, .reloc
        // itself, when there are none.
        const SectionHeader& oldTail = was[was.size() - (hadResources ? 2 : 1)];
        const SectionHeader& oldReloc = was.back();
        const SectionHeader &rsrc = is[is.size() - 2], &reloc = is.back();
        ASSERT_EQ(rsrc.name, ".rsrc");
        ASSERT_EQ(reloc.name, ".reloc");
        const std::uint32_t fileAlignment = tiny::get32(out, after.optionalHeader + 36);

        // Keeping the old start in memory and in the file means nothing in front of the tail has
        // to shift.
        EXPECT_EQ(rsrc.rva, oldTail.rva);
        EXPECT_EQ(rsrc.rawPointer, oldTail.rawPointer);
        // The virtual size is the exact length of the tree, and the directory entry repeats it.
        // Only the raw size is rounded up to the file alignment.
        EXPECT_EQ(rsrc.rawSize, alignedTo(rsrc.virtualSize, fileAlignment));
        EXPECT_EQ(rsrc.characteristics, 0x40000040u) << "initialised data, readable, not writable";
        EXPECT_EQ(tiny::get32(out, after.resourceDirectory), rsrc.rva);
        EXPECT_EQ(tiny::get32(out, after.resourceDirectory + 4), rsrc.virtualSize);

        // In memory .reloc begins at the next section boundary behind the tree; in the file it
        // follows the padded raw data directly. The two distances differ whenever the section and
        // file alignments do.
        EXPECT_EQ(reloc.rva, alignedTo(rsrc.rva + rsrc.virtualSize, after.sectionAlignment));
        EXPECT_EQ(reloc.rawPointer, rsrc.rawPointer + rsrc.rawSize);
        EXPECT_EQ(reloc.virtualSize, oldReloc.virtualSize);
        EXPECT_EQ(reloc.rawSize, oldReloc.rawSize);
        EXPECT_EQ(reloc.characteristics, oldReloc.characteristics);
        EXPECT_TRUE(std::equal(exe.begin() + oldReloc.rawPointer,
                               exe.begin() + oldReloc.rawPointer + oldReloc.rawSize,
                               out.begin() + reloc.rawPointer))
            << "the relocation blocks must move as they are";
        // The base relocation directory is entry 5, three 8-byte entries after the resource
        // directory's entry 2. Its address must follow the moved section, or the loader would look
        // for relocations in the old place, while its size stays the same.
        const std::size_t relocDirectory = after.resourceDirectory + 3 * 8;
        EXPECT_EQ(tiny::get32(out, relocDirectory), reloc.rva);
        EXPECT_EQ(tiny::get32(out, relocDirectory + 4), tiny::get32(exe, relocDirectory + 4));

        EXPECT_EQ(after.sizeOfImage,
                  alignedTo(reloc.rva + reloc.virtualSize, after.sectionAlignment));
        EXPECT_EQ(out.size(), std::size_t{reloc.rawPointer} + reloc.rawSize);
        // Only an old .rsrc gives up its raw bytes. Without one, oldTail is .reloc, which moves
        // but is kept, so nothing may be subtracted.
        const std::uint32_t oldRaw = hadResources ? oldTail.rawSize : 0;
        EXPECT_EQ(after.sizeOfInitializedData,
                  before.sizeOfInitializedData - oldRaw + rsrc.rawSize);
        // The added 70000 bytes keep both differences positive. That matters because the left side
        // is computed in std::size_t and the right in 32 bits, and the two would wrap differently
        // if the section had shrunk.
        EXPECT_EQ(out.size() - exe.size(), rsrc.rawSize - oldRaw)
            << "the image grows by its resources alone";

        // Before the tail, only the fields above and the two section headers change.
        expectOnlyTheseChanged(exe, out, oldTail.rawPointer,
                               {{before.fileHeader + 2, 2},
                                {before.optionalHeader + 8, 4},
                                {before.optionalHeader + 56, 4},
                                {before.optionalHeader + 64, 4},
                                {before.resourceDirectory, 8},
                                {relocDirectory, 4},
                                {before.sectionTable + 40 * (is.size() - 2), 80}});

        // Again with fewer resources: the same section shrinks, nothing piles up.
        removeResource(entries, str("PATCH"), num(105));
        // Takes out, not exe, as its input, so the writer now meets a resource section that it
        // laid out itself.
        const Bytes again = writeOrFail(out, entries);
        // The count stays the same even if the list is empty again: the resource section is kept,
        // only smaller.
        EXPECT_EQ(sectionsOf(again).size(), is.size());
        EXPECT_LT(again.size(), out.size());
        // What is left after subtracting the resource section's raw size has to match the original
        // file without its old resources, so no remnant of the large tree may stay behind.
        EXPECT_EQ(again.size() - sectionsOf(again)[is.size() - 2].rawSize, exe.size() - oldRaw);
        expectSameResources(readOrFail(again), entries);
        EXPECT_EQ(writeOrFail(again, entries), again) << "the same resources give the same file";
    }
}

// Images whose tail cannot be laid out anew get the tree in a section of their own after
// everything else, and keep every byte they had. The stripped checker cases each break one
// thing the in-place rewrite relies on.
TEST(PeResourceWriter, AppendsOneSectionAndKeepsEveryOtherByte)
{
    // The cases start from an image whose last two sections are the resources and .reloc, the
    // layout that the test above sees rebuilt in place. A patch that has no effect would therefore
    // show up here as a missing extra section.
    const Bytes stripped = strippedChecker();
    const Headers h = headersOf(stripped);
    const std::vector<SectionHeader> sections = sectionsOf(stripped);
    // Positions from the unpatched image that the edits aim at. The first word of .reloc is the
    // page address of its first relocation block, so writing rsrc.rva there makes that block apply
    // to the resource section.
    const SectionHeader &rsrc = sections[sections.size() - 2], &reloc = sections.back();
    const SectionHeader& data = sections[1];
    ASSERT_EQ(data.name, ".data");
    // Entry 3 of the data directories, right behind the resources; the debug directory below is
    // entry 6, four entries on.
    const std::size_t exceptionDirectory = h.resourceDirectory + 8;
    const std::size_t debugDirectory = h.resourceDirectory + 4 * 8;
    // Each call edits its own copy of the stripped image, so a case differs from it in one respect
    // only.
    auto patched = [&](auto edit) {
        Bytes exe = stripped;
        edit(exe);
        return exe;
    };
    // The last two edits work on single header fields: offset 8 of the file header is the file
    // offset of the symbol table, and the second byte of the section name turns ".rsrc" into
    // ".Rsrc".
    struct Case {
        const char* what;
        Bytes exe;
    } cases[] = {
        {"debug sections and a symbol table after .reloc", readFixture(ZIBEL_CHECKER_EXE)},
        {"no resources, debug sections last", readFixture(ZIBEL_BARE_EXE)},
        {"bytes after the last section", patched([](Bytes& b) { b.insert(b.end(), 512, 0x5A); })},
        {"the exception directory inside .reloc", patched([&](Bytes& b) {
             // Twelve bytes is the size of one x64 function table entry. If .reloc moved, this
             // directory would still hold the old address.
             tiny::put32(b, exceptionDirectory, reloc.rva);
             tiny::put32(b, exceptionDirectory + 4, 12);
         })},
        {"debug data inside .reloc, named from .data", patched([&](Bytes& b) {
             // One debug directory entry takes 28 bytes. It is placed at the start of .data, so
             // the directory itself lies outside the tail and only the data it describes is
             // inside.
             tiny::put32(b, debugDirectory, data.rva);
             tiny::put32(b, debugDirectory + 4, 28);
             // Offsets 16, 20 and 24 of a debug entry are the data's size, its address and its
             // file offset. The last two would both go stale if .reloc moved.
             tiny::put32(b, data.rawPointer + 16, 8);
             tiny::put32(b, data.rawPointer + 20, reloc.rva);
             tiny::put32(b, data.rawPointer + 24, reloc.rawPointer);
         })},
        {"a relocation that patches the resource section",
         patched([&](Bytes& b) { tiny::put32(b, reloc.rawPointer, rsrc.rva); })},
        {"a symbol table inside the tail",
         patched([&](Bytes& b) { tiny::put32(b, h.fileHeader + 8, rsrc.rawPointer); })},
        {"the resources in a section not named .rsrc",
         patched([&](Bytes& b) { b[h.sectionTable + 40 * (sections.size() - 2) + 1] = 'R'; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes& exe = c.exe;
        std::vector<ResourceEntry> entries = readOrFail(exe);
        putResource(entries, str("PATCH"), num(105), Bytes(3000, 0x11));
        const Bytes out = writeOrFail(exe, entries);
        expectSameResources(readOrFail(out), entries);
        const Headers before = headersOf(exe), after = headersOf(out);

        // An ASSERT, because everything below reads the header at index last and takes it for the
        // new section.
        ASSERT_EQ(after.sections, before.sections + 1);
        const unsigned last = after.sections - 1;
        const std::uint32_t rva = sectionField(out, after, last, 12);
        const std::uint32_t virtualSize = sectionField(out, after, last, 8);
        const std::uint32_t rawSize = sectionField(out, after, last, 16);
        const std::uint32_t rawPointer = sectionField(out, after, last, 20);
        EXPECT_EQ(tiny::get32(out, after.resourceDirectory), rva);
        EXPECT_EQ(tiny::get32(out, after.resourceDirectory + 4), virtualSize);
        EXPECT_EQ(rva % after.sectionAlignment, 0u);
        // sizeOfImage marks the end of the old image in memory, so a section that starts there or
        // later cannot cover an existing one.
        EXPECT_GE(rva, before.sizeOfImage) << "the new section overlaps the old image";
        EXPECT_EQ(after.sizeOfImage, (rva + virtualSize + after.sectionAlignment - 1) /
                                         after.sectionAlignment * after.sectionAlignment);
        EXPECT_EQ(after.sizeOfInitializedData, before.sizeOfInitializedData + rawSize);
        // The raw data ends exactly where the file ends, so nothing may trail the new section.
        EXPECT_EQ(std::size_t{rawPointer} + rawSize, out.size());
        // The new data has to start behind the whole old file, not just behind its last section;
        // otherwise the 512 extra bytes of the third case would be overwritten. Padding up to the
        // file alignment may lie between.
        EXPECT_GE(rawPointer, exe.size());
        EXPECT_EQ(sectionField(out, after, last, 36), 0x40000040u)
            << "initialised data, readable, not writable";

        // Every byte of the input outside the fields above is unchanged.
        expectOnlyTheseChanged(exe, out, exe.size(),
                               {{before.fileHeader + 2, 2},
                                {before.optionalHeader + 8, 4},
                                {before.optionalHeader + 56, 4},
                                {before.optionalHeader + 64, 4},
                                {before.resourceDirectory, 8},
                                {before.sectionTable + 40 * before.sections, 40}});
    }
}

TEST(PeResourceWriter, RewritingReplacesItsOwnSection)
{
    const Bytes exe = readFixture(ZIBEL_CHECKER_EXE);
    std::vector<ResourceEntry> entries = readOrFail(exe);
    // The checker has sections behind .reloc, so this first write appends a section. The steps
    // below show that a later write recognises that section and reuses it.
    putResource(entries, str("PATCH"), num(104), Bytes(50000, 1));
    const Bytes first = writeOrFail(exe, entries);

    putResource(entries, str("PATCH"), num(104), Bytes(10, 2));
    const Bytes second = writeOrFail(first, entries);
    // first is now the input, so an equal count means that the appended section was replaced and
    // no second one was added.
    EXPECT_EQ(headersOf(second).sections, headersOf(first).sections);
    EXPECT_LT(second.size(), first.size()) << "the old tree was kept instead of replaced";
    EXPECT_LT(headersOf(second).sizeOfImage, headersOf(first).sizeOfImage);
    // Moves the difference to the other side as an addition, so nothing is subtracted from the
    // smaller field. The initialised data must shrink by exactly as many bytes as the file.
    EXPECT_EQ(headersOf(second).sizeOfInitializedData + (first.size() - second.size()),
              headersOf(first).sizeOfInitializedData);
    expectSameResources(readOrFail(second), entries);

    // Compares whole files, headers included, so any field that grew or drifted with every write
    // would be caught.
    const Bytes third = writeOrFail(second, entries);
    EXPECT_EQ(third, second) << "writing the same resources again must give the same file";
}

TEST(PeResourceWriter, HandlesPe32AndAHandMadeSectionLayout)
{
    const std::vector<ResourceEntry> entries = {
        {str("IMG"), num(401), 0, text("first")},
        {num(10), num(401), 0x409, text("second")},
    };
    // The two formats keep their data directories at different offsets, so a writer that assumed
    // one layout would patch the wrong bytes in the other.
    for (bool is64 : {false, true}) {
        SCOPED_TRACE(is64 ? "PE32+" : "PE32");
        tiny::Options o;
        o.is64 = is64;
        const Bytes exe = tiny::image(tiny::toBytes(tiny::oneResourceTree()), o);
        const std::vector<ResourceEntry> original = readOrFail(exe);
        ASSERT_EQ(original.size(), 1u);
        EXPECT_EQ(original[0].data, text("abcd"));

        // The only section is a resource section at the end: it is rebuilt, not added to.
        const Bytes out = writeOrFail(exe, entries);
        EXPECT_EQ(headersOf(out).sections, 1u);
        expectSameResources(readOrFail(out), entries);

        // The same tree under another section name: the writer must leave that section alone and
        // append its own, which makes two.
        o.sectionName = ".data";
        const Bytes appended =
            writeOrFail(tiny::image(tiny::toBytes(tiny::oneResourceTree()), o), entries);
        EXPECT_EQ(headersOf(appended).sections, 2u);
        expectSameResources(readOrFail(appended), entries);
    }
}

// The alignments the format allows at their edges: equal alignments below a page, and the largest
// file alignment.
TEST(PeResourceWriter, AcceptsTheAlignmentsAtTheLimits)
{
    const std::vector<ResourceEntry> entries = {{num(10), num(1), 0, text("x")}};
    // A section alignment below a page is accepted only when it equals the file alignment, as in
    // the first pair. The other two use a 64 KiB section alignment with the largest and the
    // smallest file alignment.
    for (const auto& [section, file] :
         {std::pair<std::uint32_t, std::uint32_t>{512, 512}, {65536, 65536}, {65536, 512}}) {
        SCOPED_TRACE(std::to_string(section) + " " + std::to_string(file));
        Bytes exe = tiny::image(tiny::toBytes(tiny::oneResourceTree()), {true, 0x200, ".data"});
        // Only the two alignment fields change; the existing section stays where it was. Since it
        // is called .data, the writer appends, and so has to place a new section by the patched
        // values.
        tiny::put32(exe, tiny::kOptionalHeader + 32, section);
        tiny::put32(exe, tiny::kOptionalHeader + 36, file);
        const Bytes out = writeOrFail(exe, entries);
        // The file ends with the new section's raw data, whose start and size are both multiples
        // of the file alignment.
        EXPECT_EQ(out.size() % file, 0u);
        expectSameResources(readOrFail(out), entries);
    }
}

TEST(PeResourceWriter, RefusesWithoutWritingAnything)
{
    const Bytes tree = tiny::toBytes(tiny::oneResourceTree());
    tiny::Options tight;
    tight.sectionName = ".data";
    // Ends the headers right after the first 40-byte section header, so a second one would run
    // past them.
    tight.sizeOfHeaders = static_cast<std::uint32_t>(tiny::sectionTable(true) + 40);
    Bytes busySlot = tiny::image(tree, {true, 0x200, ".data"});
    // One non-zero byte within the 40 bytes where the next header would go. The headers are long
    // enough here, so this refusal rests on the contents of the slot alone.
    busySlot[tiny::sectionTable(true) + 40 + 17] = 1;
    Bytes notPe = tiny::image(tree);
    // Replaces the low byte of the PE32+ magic 0x020B, which gives the 0x0207 that the message has
    // to quote.
    notPe[tiny::kOptionalHeader] = 0x07;
    const std::vector<ResourceEntry> good = {{num(10), num(1), 0, text("x")}};
    // Same type, name and language with different data. The key alone makes them duplicates, and
    // the writer must refuse instead of choosing one.
    const std::vector<ResourceEntry> twice = {{num(10), num(1), 0, text("x")},
                                              {num(10), num(1), 0, text("y")}};
    const std::vector<ResourceEntry> emptyName = {{num(10), str(""), 0, text("x")}};
    // The checker cut short, as a broken download leaves it: its last sections claim bytes the
    // file no longer has.
    Bytes cutShort = readFixture(ZIBEL_CHECKER_EXE);
    cutShort.resize(cutShort.size() / 2);
    // Sets both alignments without moving anything else. The cases cross one limit after another:
    // too large, too small, section below file alignment, and a section alignment below a page
    // that differs from the file alignment.
    auto withAlignments = [&](std::uint32_t section, std::uint32_t file) {
        Bytes exe = tiny::image(tree);
        tiny::put32(exe, tiny::kOptionalHeader + 32, section);
        tiny::put32(exe, tiny::kOptionalHeader + 36, file);
        return exe;
    };
    // Two sections counted, the second header all zeros.
    Bytes zeroHeader = tiny::image(tree, {true, 0x200, ".data"});
    tiny::put16(zeroHeader, tiny::kFileHeader + 2, 2);

    struct Case {
        const char* what;
        Bytes exe;
        std::vector<ResourceEntry> entries;
        // A part of the expected message, not all of it. It ties each refusal to its own reason,
        // so a case cannot pass by failing an earlier check.
        const char* error;
    } cases[] = {
        {"no room for a section header", tiny::image(tree, tight), good,
         "no room for another section"},
        {"something lives after the section table", busySlot, good, "no room for another section"},
        {"not a PE image", text("MZ but nothing more"), good, "not a Windows executable"},
        {"neither PE32 nor PE32+", notPe, good, "optional header magic 0x0207"},
        {"the same resource twice", tiny::image(tree), twice, "10 1 language 0 is given twice"},
        {"an empty name", tiny::image(tree), emptyName, "name is empty"},
        {"sections past the end of the file", cutShort, good, "but the file has"},
        {"file alignment of 32 MiB", withAlignments(1u << 25, 1u << 25), good,
         "file alignment 33554432"},
        {"file alignment below 512", withAlignments(256, 256), good, "file alignment 256"},
        {"section alignment below the file alignment", withAlignments(4096, 8192), good,
         "section alignment 4096"},
        {"section alignment below a page and unlike the file alignment", withAlignments(1024, 512),
         good, "section alignment 1024"},
        {"an all-zero section header", zeroHeader, good, "section header 2 of 2 is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with content so that the check for an empty out proves that a refusal clears it.
        Bytes out = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(writeResources(c.exe, c.entries, out, error));
        EXPECT_TRUE(out.empty());
        EXPECT_NE(error.find(c.error), std::string::npos)
            << "have: " << error << "\nwant: " << c.error;
    }
}

// Broken trees: each case patches one word of a valid one-resource tree (see tiny_image.h), or
// cuts the image short. All must fail with a message, never crash or hang.
TEST(PeResourceReader, RejectsDamagedImages)
{
    struct Case {
        const char* what;
        // An index into 32-bit words, so word 5 is byte 20. The type, name and language
        // directories begin at bytes 0, 24 and 48, each with a 16-byte header and one 8-byte
        // entry: words 4 and 5, 10 and 11, 16 and 17. The data entry follows at byte 72, with the
        // address in word 18 and the size in word 19.
        std::size_t word;
        // Offsets in the tree count bytes from its start. The flag tiny::kDir marks a subdirectory
        // in the second word of an entry and a text name in the first, so the same bit has
        // different meanings in words 4 and 5.
        std::uint32_t value;
        const char* error;
    } cases[] = {
        {"a type points back at the root", 5, tiny::kDir | 0, "refers back"},
        {"a name points back at its own directory", 11, tiny::kDir | 24, "refers back"},
        {"a language leads to a directory", 17, tiny::kDir | 48, "fourth directory level"},
        {"a type leads to data", 5, 72, "leads to data"},
        {"a directory far outside", 5, tiny::kDir | 0x7FFFFFF0, "directory lies outside"},
        {"more entries than bytes", 3, 0xFFFFFFFF, "more entries than the section holds"},
        {"a name far outside", 4, tiny::kDir | 0x10000, "name lies outside"},
        {"a name longer than the section", 4, tiny::kDir | 88, "name runs past"},
        {"a number over 65535", 4, 0x10000, "larger than 65535"},
        {"a language given as a name", 16, tiny::kDir | 76, "language is given as a name"},
        {"a data entry outside", 17, 0x10000, "data entry lies outside"},
        {"data outside the file", 18, 0x9000, "outside the file"},
        {"data running past the section", 19, 0xFFFFFFFF, "outside the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> tree = tiny::oneResourceTree();
        // The vector is built anew for each case, so one word is all that differs from a valid
        // tree.
        tree[c.word] = c.value;
        const Bytes exe = tiny::image(tiny::toBytes(tree));
        // Begins with one blank entry, so the check below shows that a failed read also clears
        // what the caller passed in.
        std::vector<ResourceEntry> entries = {{}};
        std::string error;
        EXPECT_FALSE(readResources(exe.data(), exe.size(), entries, error));
        EXPECT_TRUE(entries.empty());
        EXPECT_NE(error.find(c.error), std::string::npos)
            << "have: " << error << "\nwant: " << c.error;
    }
}

TEST(PeResourceReader, RejectsDataEntriesThatShareBytesBeyondTheFileSize)
{
    // Three languages whose data entries all point at the same 0x300 bytes: more than the file.
    std::vector<std::uint32_t> tree = {0,
                                       0,
                                       0,
                                       1u << 16,
                                       10,
                                       tiny::kDir | 24,
                                       0,
                                       0,
                                       0,
                                       1u << 16,
                                       1,
                                       tiny::kDir | 48,
                                       0,
                                       0,
                                       0,
                                       3u << 16,
                                       0,
                                       88,
                                       1,
                                       88,
                                       2,
                                       88,
                                       tiny::kSectionRva + 104,
                                       0x300,
                                       0,
                                       0};
    // The 26 words above take 104 bytes, which is where the data entry points. The 192 words added
    // here are its 0x300 bytes. Counted once per language they make 2304 bytes, although the tree
    // and its data occupy only 872.
    tree.resize(tree.size() + 0x300 / 4, 0x41414141);
    const Bytes exe = tiny::image(tiny::toBytes(tree));
    std::vector<ResourceEntry> entries;
    std::string error;
    EXPECT_FALSE(readResources(exe.data(), exe.size(), entries, error));
    EXPECT_NE(error.find("more bytes than the file holds"), std::string::npos) << error;
}

TEST(PeResourceReader, RejectsEveryTruncationOfARealExecutable)
{
    const Bytes exe = readFixture(ZIBEL_CHECKER_EXE);
    const Headers h = headersOf(exe);
    std::vector<std::size_t> lengths;
    // Every length from an empty file up to and including the end of the section table. Even the
    // longest of these has complete headers but none of the section data.
    for (std::size_t n = 0; n <= h.sectionTable + 40 * h.sections; ++n)
        lengths.push_back(n);
    // Cuts inside the resource section and its data (its last 8 bytes may be padding).
    std::uint32_t rsrcStart = 0, rsrcSize = 0;
    // Finds the resource section by its address, which must equal the one in the resource
    // directory, and notes its file offset and virtual size.
    for (unsigned i = 0; i < h.sections; ++i)
        if (sectionField(exe, h, i, 12) == tiny::get32(exe, h.resourceDirectory)) {
            rsrcStart = sectionField(exe, h, i, 20);
            rsrcSize = sectionField(exe, h, i, 8);
        }
    // Without a match both values would stay 0, the loop below would add no cuts, and the test
    // would pass without trying any.
    ASSERT_NE(rsrcStart, 0u);
    // Steps by 4 bytes, and the longest cut still takes at least 8 bytes off the end of the
    // section.
    for (std::size_t n = rsrcStart; n + 8 <= rsrcStart + rsrcSize; n += 4)
        lengths.push_back(n);
    for (std::size_t n : lengths) {
        std::vector<ResourceEntry> entries;
        std::string error;
        // A copy of exactly n bytes, so that ASan sees any read past the end.
        const Bytes cut(exe.begin(), exe.begin() + static_cast<std::ptrdiff_t>(n));
        // Success is the failure here: each of these cuts removes something the reader needs, and
        // it must say so in a message instead of returning a partial list.
        const bool ok = readResources(cut.data(), cut.size(), entries, error);
        if (ok)
            ADD_FAILURE() << "a file cut to " << n << " bytes still read as " << entries.size()
                          << " resources";
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(ResourceEntryHelpers, PutFindAndRemove)
{
    std::vector<ResourceEntry> e = {
        {num(10), num(1), 0x409, text("en")},
        {num(10), num(1), 0x40C, text("fr")},
        {str("IMG"), num(401), 0, text("p")},
    };
    // Without a language the lookup returns the first match in list order, here 0x409. With one,
    // only an exact match counts, so language 0 finds nothing instead of falling back to another.
    EXPECT_EQ(findResource(e, num(10), num(1))->data, text("en"));
    EXPECT_EQ(findResource(e, num(10), num(1), 0x40C)->data, text("fr"));
    EXPECT_EQ(findResource(e, num(10), num(1), 0), nullptr);
    EXPECT_EQ(findResource(e, str("IMG"), str("401")), nullptr) << "a name is not a number";

    // 0x407 is not in the list yet, so this adds a third language and leaves the other two: three
    // entries become four.
    putResource(e, num(10), num(1), 0x407, text("de"));
    EXPECT_EQ(e.size(), 4u);
    putResource(e, num(10), num(1), text("one"));
    // The three languages of 10/1 collapse into one entry, which together with IMG makes two.
    ASSERT_EQ(e.size(), 2u) << "other languages must go, or a lookup could find stale bytes";
    EXPECT_EQ(findResource(e, num(10), num(1))->language, 0x409) << "keeps the first language";
    putResource(e, str("PATCH"), num(104), text("new"));
    // There is no earlier entry to take a language from, so a new resource becomes language
    // neutral.
    EXPECT_EQ(findResource(e, str("PATCH"), num(104))->language, kResourceLanguageNeutral);

    // The return value is the number of entries removed, so a second call for the same resource
    // gives 0. PATCH is the only one left at the end.
    EXPECT_EQ(removeResource(e, num(10), num(1)), 1u);
    EXPECT_EQ(removeResource(e, num(10), num(1)), 0u);
    EXPECT_EQ(removeResourceType(e, str("IMG")), 1u);
    EXPECT_EQ(e.size(), 1u);
}

TEST(ResourceNames, ParseAndPrint)
{
    // Digits alone make a number, and leading zeros are dropped. A number over 65535 is an error
    // and does not turn into a text name. A single other character, as in "10a", makes it a name,
    // stored in capitals.
    struct Case {
        const char* text;
        bool ok;
        bool isNumber;
        unsigned short number;
        const char* printed;
    } cases[] = {
        {"10", true, true, 10, "10"},
        {"00104", true, true, 104, "104"},
        {"65535", true, true, 65535, "65535"},
        {"65536", false, false, 0, nullptr},
        {"99999999999999999999", false, false, 0, nullptr},
        {"img", true, false, 0, "IMG"},
        {"Patch_2", true, false, 0, "PATCH_2"},
        {"10a", true, false, 0, "10A"},
        {"", false, false, 0, nullptr},
        {"two words", false, false, 0, nullptr},
        {"caf\xC3\xA9", false, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResourceName n;
        std::string error;
        // n is checked only after success. Rejected texts must leave a message, and their printed
        // value is null because it is never compared.
        ASSERT_EQ(parseResourceName(c.text, n, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(n.isNumber, c.isNumber);
        EXPECT_EQ(n.number, c.number);
        EXPECT_EQ(resourceNameText(n), c.printed);
    }
    // Built by hand, because parseResourceName accepts no accented letters, though an image can
    // hold such a name. Printing keeps the plain letter and writes the other two characters as a
    // backslash, u and four hex digits, so the output stays on one line of ASCII.
    ResourceName odd;
    odd.isNumber = false;
    odd.text = u"A\u00E9\n";
    EXPECT_EQ(resourceNameText(odd), "A\\u00E9\\u000A");
}

}  // namespace
