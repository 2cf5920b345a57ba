// Which end of a PE image the resource writer may lay out anew, and where the tree goes.
#include "authoring/exe/image_tail.h"

#include <algorithm>

namespace pe {

namespace {

constexpr std::uint32_t kDebugEntrySize = 28;
constexpr std::uint32_t kSymbolSize = 18;  // one COFF symbol record

bool allZero(const std::vector<unsigned char>& bytes, std::size_t from, std::size_t to)
{
    return std::all_of(bytes.begin() + from, bytes.begin() + to,
                       [](unsigned char b) { return b == 0; });
}

// A section that holds the resource tree and nothing else, as a linker lays it out.
bool isResourceSection(const PeLayout& layout, const Section& s)
{
    return std::equal(s.name, s.name + 8, kResourceSectionName) && s.rawSize != 0 &&
           layout.resourceRva == s.virtualAddress && layout.resourceSize <= mappedFileBytes(s);
}

// A section that starts with the base relocation table and holds its file data.
bool isRelocationSection(const unsigned char* p, const PeLayout& layout, const Section& s)
{
    const std::uint32_t rva = directoryRva(p, layout, kBaseRelocationDirectoryIndex);
    const std::uint32_t size = directorySize(p, layout, kBaseRelocationDirectoryIndex);
    return rva != 0 && rva == s.virtualAddress && s.rawSize != 0 && size <= mappedFileBytes(s);
}

// True when no base relocation patches a byte at or above tailRva. A block names a 4 KiB page
// and lists 16-bit entries, a type in the top four bits (0 pads) and an offset into the page; a
// patch spans at most eight bytes. A table that does not parse gives false.
bool relocationsStayBelow(const unsigned char* p, std::size_t size, const PeLayout& layout,
                          std::uint32_t tailRva)
{
    const std::uint32_t rva = directoryRva(p, layout, kBaseRelocationDirectoryIndex);
    const std::uint32_t length = directorySize(p, layout, kBaseRelocationDirectoryIndex);
    if (rva == 0 || length == 0)
        return true;
    std::size_t table = 0;
    if (!rvaToOffset(layout, size, rva, length, table))
        return false;
    std::uint32_t at = 0;
    while (at < length) {
        if (length - at < 8)
            return false;
        const std::uint32_t page = get32(p + table + at);
        const std::uint32_t blockSize = get32(p + table + at + 4);
        if (blockSize < 8 || blockSize > length - at)
            return false;
        for (std::uint32_t e = 8; e + 2 <= blockSize; e += 2) {
            const std::uint32_t entry = get16(p + table + at + e);
            if ((entry >> 12) != 0 && std::uint64_t{page} + (entry & 0xFFF) + 8 > tailRva)
                return false;
        }
        at += blockSize;
    }
    return true;
}

// True when the debug directory names no data at or above tailRva in the image, or at or after
// tailOffset in the file.
bool debugDataStaysBelow(const unsigned char* p, std::size_t size, const PeLayout& layout,
                         std::uint32_t tailRva, std::uint32_t tailOffset)
{
    const std::uint32_t rva = directoryRva(p, layout, kDebugDirectoryIndex);
    const std::uint32_t length = directorySize(p, layout, kDebugDirectoryIndex);
    if (rva == 0 || length == 0)
        return true;
    std::size_t table = 0;
    if (!rvaToOffset(layout, size, rva, length, table))
        return false;
    for (std::uint32_t at = 0; at + kDebugEntrySize <= length; at += kDebugEntrySize) {
        const unsigned char* entry = p + table + at;
        const std::uint64_t dataSize = get32(entry + 16);
        const std::uint32_t dataRva = get32(entry + 20), dataOffset = get32(entry + 24);
        if ((dataRva != 0 && dataRva + dataSize > tailRva) ||
            (dataOffset != 0 && dataOffset + dataSize > tailOffset))
            return false;
    }
    return true;
}

// True when the COFF symbol table, if the image keeps one, and its string table end before
// tailOffset.
bool symbolsStayBelow(const unsigned char* p, std::size_t size, const PeLayout& layout,
                      std::uint32_t tailOffset)
{
    const std::uint32_t pointer = get32(p + layout.fileHeader + 8);
    const std::uint32_t count = get32(p + layout.fileHeader + 12);
    if (pointer == 0)
        return count == 0;
    const std::uint64_t strings = pointer + std::uint64_t{kSymbolSize} * count;
    if (!fits(size, strings, 4))
        return false;
    // The string table starts with its own length, those four bytes included.
    return strings + std::max<std::uint32_t>(4, get32(p + strings)) <= tailOffset;
}

// True when the sections from index `first` on (the tail) can be laid out anew: every other
// section ends before the tail in the image and in the file, the file ends where the tail does,
// and nothing outside the tail refers into it. Relocation blocks hold page addresses of other
// sections only, never of their own, so they move as they are; the resource and relocation
// directories are rewritten; any other directory, debug data, symbol table or relocation that
// reached into the tail would be left pointing at moved bytes.
bool tailCanBeRewritten(const unsigned char* p, std::size_t size, const PeLayout& layout,
                        std::size_t first, std::size_t tableEnd, bool movesRelocations)
{
    const std::vector<Section>& sections = layout.sections;
    const std::uint32_t tailRva = sections[first].virtualAddress;
    const std::uint32_t tailOffset = sections[first].rawPointer;
    if (tailOffset < layout.sizeOfHeaders || tailOffset < tableEnd)
        return false;
    for (std::size_t i = 0; i < first; ++i) {
        const Section& s = sections[i];
        if (std::uint64_t{s.virtualAddress} + sectionExtent(s) > tailRva ||
            (s.rawSize != 0 && std::uint64_t{s.rawPointer} + s.rawSize > tailOffset))
            return false;
    }
    for (std::size_t i = first + 1; i < sections.size(); ++i) {
        const Section &before = sections[i - 1], &s = sections[i];
        if (s.virtualAddress < std::uint64_t{before.virtualAddress} + sectionExtent(before) ||
            s.rawPointer < std::uint64_t{before.rawPointer} + before.rawSize)
            return false;
    }
    const Section& last = sections.back();
    if (std::uint64_t{last.rawPointer} + last.rawSize != size)
        return false;
    for (unsigned d = 0; d < layout.directoryCount; ++d) {
        const std::uint32_t rva = directoryRva(p, layout, d), length = directorySize(p, layout, d);
        if (d == kResourceDirectoryIndex || rva == 0)
            continue;
        if (d == kSecurityDirectoryIndex)
            return false;  // a certificate table, which lies after the tail
        if (d == kBaseRelocationDirectoryIndex && movesRelocations)
            continue;  // the start of the relocation section, which moves with the tail
        if (std::uint64_t{rva} + length > tailRva)
            return false;
    }
    return relocationsStayBelow(p, size, layout, tailRva) &&
           debugDataStaysBelow(p, size, layout, tailRva, tailOffset) &&
           symbolsStayBelow(p, size, layout, tailOffset);
}

}  // namespace

bool choosePlacement(const std::vector<unsigned char>& exe, const PeLayout& layout,
                     Placement& placement, std::string& error)
{
    const unsigned char* p = exe.data();
    const std::vector<Section>& sections = layout.sections;
    const std::size_t count = sections.size();
    const std::size_t tableEnd = layout.sectionTable + kSectionHeaderSize * count;
    const bool hasRelocations = count > 0 && isRelocationSection(p, layout, sections.back());

    // The old resource section, last or just before the relocations: rebuilt where it is.
    const std::size_t candidate = count - (hasRelocations ? 2 : 1);
    if (count >= (hasRelocations ? 2u : 1u) && isResourceSection(layout, sections[candidate]) &&
        tailCanBeRewritten(p, exe.size(), layout, candidate, tableEnd, hasRelocations)) {
        placement.slot = candidate;
        placement.replaces = true;
        placement.rva = sections[candidate].virtualAddress;
        placement.keep = sections[candidate].rawPointer;
        placement.oldRawSize = sections[candidate].rawSize;
        placement.relocations = hasRelocations ? &sections.back() : nullptr;
        return true;
    }

    // A new section header, after the last one, must fit before the first section's data.
    std::uint64_t firstRaw = layout.sizeOfHeaders;
    for (const Section& s : sections)
        if (s.rawSize != 0)
            firstRaw = std::min<std::uint64_t>(firstRaw, s.rawPointer);
    if (count >= 0xFFFF || tableEnd + kSectionHeaderSize > firstRaw ||
        tableEnd + kSectionHeaderSize > exe.size() ||
        !allZero(exe, tableEnd, tableEnd + kSectionHeaderSize)) {
        error = "the executable has no room for another section header";
        return false;
    }

    // No resources yet, and the relocations last: a new resource section goes before them.
    if (hasRelocations && layout.resourceRva == 0 && layout.resourceSize == 0 &&
        tailCanBeRewritten(p, exe.size(), layout, count - 1, tableEnd + kSectionHeaderSize, true)) {
        placement.slot = count - 1;
        placement.rva = sections.back().virtualAddress;
        placement.keep = sections.back().rawPointer;
        placement.relocations = &sections.back();
        return true;
    }

    // Otherwise after everything else in the image and the file, leaving the old tree in place.
    // Windows maps sections back to back: each starts where the one before ends, by its virtual
    // size rounded up to the section alignment.
    std::uint64_t imageEnd = alignUp(layout.sizeOfHeaders, layout.sectionAlignment);
    for (const Section& s : sections)
        imageEnd = std::max(imageEnd, alignUp(std::uint64_t{s.virtualAddress} + sectionExtent(s),
                                              layout.sectionAlignment));
    if (imageEnd >= 0xFFFFFFFFu) {
        error = "the executable's image is too large to take another section";
        return false;
    }
    placement.slot = count;
    placement.rva = static_cast<std::uint32_t>(imageEnd);
    placement.keep = exe.size();
    return true;
}

}  // namespace pe
