// Reading the headers and section table of a PE image, and the checks the writers rely on.
#include "authoring/exe/pe_image.h"

#include <algorithm>
#include <cstdio>

#include "authoring/exe/pe_resources.h"

namespace pe {

namespace {

constexpr std::uint32_t kMinFileAlignment = 512;
constexpr std::uint32_t kMaxFileAlignment = 64 * 1024;
constexpr std::uint32_t kPageSize = 4096;

bool isPowerOfTwo(std::uint32_t v)
{
    return v != 0 && (v & (v - 1)) == 0;
}

}  // namespace

bool parseLayout(const unsigned char* p, std::size_t size, PeLayout& layout, std::string& error)
{
    if (size < 0x40 || p[0] != 'M' || p[1] != 'Z') {
        error = "not a Windows executable (no MZ header)";
        return false;
    }
    const std::uint32_t peOffset = get32(p + 0x3C);
    if (!fits(size, peOffset, 24) || get32(p + peOffset) != 0x00004550u) {
        error = "not a Windows executable (no PE header)";
        return false;
    }
    layout.fileHeader = peOffset + 4;
    const unsigned sectionCount = get16(p + layout.fileHeader + 2);
    const std::uint32_t optionalSize = get16(p + layout.fileHeader + 16);
    layout.optionalHeader = layout.fileHeader + 20;
    if (optionalSize < 2 || !fits(size, layout.optionalHeader, optionalSize)) {
        error = "damaged Windows executable (the optional header is cut short)";
        return false;
    }
    const unsigned char* opt = p + layout.optionalHeader;
    const std::uint16_t magic = get16(opt);
    if (magic != 0x10B && magic != 0x20B) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "not a PE32 or PE32+ Windows executable (optional header magic 0x%04X)",
                      magic);
        error = text;
        return false;
    }
    layout.is64 = magic == 0x20B;
    const std::size_t countOffset = layout.is64 ? 108 : 92;
    if (optionalSize < countOffset + 4) {
        error = "damaged Windows executable (the optional header is cut short)";
        return false;
    }
    layout.sectionAlignment = get32(opt + kOptSectionAlignment);
    layout.fileAlignment = get32(opt + kOptFileAlignment);
    layout.sizeOfHeaders = get32(opt + kOptSizeOfHeaders);
    const std::uint32_t directoryCount = get32(opt + countOffset);
    layout.directories = layout.optionalHeader + countOffset + 4;
    layout.directoryCount = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(directoryCount, (optionalSize - countOffset - 4) / 8));
    const std::size_t directoryOffset = countOffset + 4 + 8 * kResourceDirectoryIndex;
    if (directoryCount > kResourceDirectoryIndex && directoryOffset + 8 <= optionalSize) {
        layout.resourceDirectory = layout.optionalHeader + directoryOffset;
        layout.resourceRva = get32(p + layout.resourceDirectory);
        layout.resourceSize = get32(p + layout.resourceDirectory + 4);
    }
    const std::size_t securityOffset = countOffset + 4 + 8 * kSecurityDirectoryIndex;
    if (directoryCount > kSecurityDirectoryIndex && securityOffset + 8 <= optionalSize)
        layout.securityDirectory = layout.optionalHeader + securityOffset;
    layout.sectionTable = layout.optionalHeader + optionalSize;
    if (!fits(size, layout.sectionTable, std::uint64_t{kSectionHeaderSize} * sectionCount)) {
        error = "damaged Windows executable (the section table is cut short)";
        return false;
    }
    layout.sections.resize(sectionCount);
    for (unsigned i = 0; i < sectionCount; ++i) {
        Section& s = layout.sections[i];
        s.headerOffset = layout.sectionTable + std::size_t{kSectionHeaderSize} * i;
        const unsigned char* h = p + s.headerOffset;
        std::copy(h, h + 8, s.name);
        s.virtualSize = get32(h + 8);
        s.virtualAddress = get32(h + 12);
        s.rawSize = get32(h + 16);
        s.rawPointer = get32(h + 20);
    }
    return true;
}

// How many bytes of a section's file data the image maps: its raw size, cut to its virtual size.
std::uint32_t mappedFileBytes(const Section& s)
{
    return s.virtualSize != 0 ? std::min(s.virtualSize, s.rawSize) : s.rawSize;
}

std::uint32_t sectionExtent(const Section& s)
{
    return s.virtualSize != 0 ? s.virtualSize : s.rawSize;
}

std::uint32_t directoryRva(const unsigned char* p, const PeLayout& layout, unsigned index)
{
    return index < layout.directoryCount ? get32(p + layout.directories + 8 * index) : 0;
}

std::uint32_t directorySize(const unsigned char* p, const PeLayout& layout, unsigned index)
{
    return index < layout.directoryCount ? get32(p + layout.directories + 8 * index + 4) : 0;
}

// The file offset of the length bytes at rva, when all of them lie in the file data of one
// section. Bytes a section maps beyond its file data are zeros that no resource may use.
bool rvaToOffset(const PeLayout& layout, std::size_t fileSize, std::uint32_t rva,
                 std::uint32_t length, std::size_t& offset)
{
    for (const Section& s : layout.sections) {
        if (rva < s.virtualAddress)
            continue;
        const std::uint64_t inSection = rva - s.virtualAddress;
        const std::uint32_t mapped = mappedFileBytes(s);
        if (!fits(mapped, inSection, length))
            continue;
        if (!fits(fileSize, std::uint64_t{s.rawPointer} + inSection, length))
            return false;
        offset = static_cast<std::size_t>(s.rawPointer + inSection);
        return true;
    }
    return false;
}

// How much of the section holding rva lies in the file from rva on: the bytes a resource tree
// starting there may use.
std::uint32_t bytesFromRva(const PeLayout& layout, std::size_t fileSize, std::uint32_t rva)
{
    for (const Section& s : layout.sections) {
        if (rva < s.virtualAddress)
            continue;
        const std::uint64_t inSection = rva - s.virtualAddress;
        const std::uint32_t mapped = mappedFileBytes(s);
        if (inSection >= mapped)
            continue;
        const std::uint64_t start = std::uint64_t{s.rawPointer} + inSection;
        if (start >= fileSize)
            return 0;
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>(mapped - inSection, fileSize - start));
    }
    return 0;
}

// The alignments the PE format allows: a file alignment that is a power of two from 512 to 64 KiB,
// and a section alignment at least as large, or equal to it when below the page size. Anything
// else is damage, and the writer would pad the new section to it (a 2^30 alignment gives a 2 GiB
// file).
bool checkAlignments(const PeLayout& layout, std::string& error)
{
    const std::uint32_t file = layout.fileAlignment, section = layout.sectionAlignment;
    const bool fileOk =
        isPowerOfTwo(file) && file >= kMinFileAlignment && file <= kMaxFileAlignment;
    const bool sectionOk =
        isPowerOfTwo(section) && (section < kPageSize ? section == file : section >= file);
    if (fileOk && sectionOk)
        return true;
    char text[256];
    std::snprintf(text, sizeof text,
                  "damaged Windows executable (file alignment %u and section alignment %u: the "
                  "file alignment must be a power of two from 512 to 65536, the section alignment "
                  "at least as large)",
                  static_cast<unsigned>(file), static_cast<unsigned>(section));
    error = text;
    return false;
}

// Every section the header counts must be a real one whose file data lies inside the file. A cut
// short file would otherwise get the new section written over data its last sections claim, and an
// all-zero header counted as a section hides the new one from readers that stop at it.
bool checkSections(const PeLayout& layout, std::size_t fileSize, std::string& error)
{
    for (std::size_t i = 0; i < layout.sections.size(); ++i) {
        const Section& s = layout.sections[i];
        const std::string name(s.name, std::find(s.name, s.name + 8, '\0'));
        char text[200];
        if (name.empty() && s.virtualSize == 0 && s.virtualAddress == 0 && s.rawSize == 0 &&
            s.rawPointer == 0) {
            std::snprintf(text, sizeof text,
                          "damaged Windows executable (section header %zu of %zu is empty)", i + 1,
                          layout.sections.size());
            error = text;
            return false;
        }
        if (s.rawSize != 0 && std::uint64_t{s.rawPointer} + s.rawSize > fileSize) {
            std::snprintf(text, sizeof text,
                          "damaged or cut short Windows executable (section '%s' ends at byte "
                          "%llu, but the file has %zu bytes)",
                          resourceNameText(ResourceName::fromText(name)).c_str(),
                          static_cast<unsigned long long>(std::uint64_t{s.rawPointer} + s.rawSize),
                          fileSize);
            error = text;
            return false;
        }
    }
    return true;
}

// The PE checksum: 16-bit one's-complement-style sum of the file with the checksum field taken as
// zero, plus the file length.
std::uint32_t peChecksum(const std::vector<unsigned char>& file, std::size_t checksumOffset)
{
    std::uint64_t sum = 0;
    const std::size_t size = file.size();
    for (std::size_t i = 0; i < size; i += 2) {
        if (i == checksumOffset || i == checksumOffset + 2)
            continue;
        std::uint32_t word = file[i];
        if (i + 1 < size)
            word |= std::uint32_t{file[i + 1]} << 8;
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + size);
}

}  // namespace pe
