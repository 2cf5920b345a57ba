// The parts of a PE32 or PE32+ image that the resource writer and the certificate table touch:
// where the headers, data directories and section table lie, and how RVAs map to file offsets.
//
// Layout reminders (all little-endian): the DOS header's e_lfanew (offset 0x3C) gives the "PE\0\0"
// signature, followed by the 20-byte file header and the optional header, whose magic says PE32
// (0x10B) or PE32+ (0x20B), then the data directories and the section table.
//
// Everything read from the image is outside input: parseLayout checks that the headers and the
// section table lie inside the bytes, and rvaToOffset that a range lies inside one section's file
// data, before anything is read there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pe {

constexpr std::uint32_t kSectionHeaderSize = 40;
constexpr unsigned kResourceDirectoryIndex = 2;
constexpr unsigned kSecurityDirectoryIndex = 4;  // the certificate table, by file offset
constexpr unsigned kBaseRelocationDirectoryIndex = 5;
constexpr unsigned kDebugDirectoryIndex = 6;
inline constexpr char kResourceSectionName[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};

// Offsets inside the optional header, the same for PE32 and PE32+ up to the data directories.
constexpr std::size_t kOptSizeOfInitializedData = 8;
constexpr std::size_t kOptSectionAlignment = 32;
constexpr std::size_t kOptFileAlignment = 36;
constexpr std::size_t kOptSizeOfImage = 56;
constexpr std::size_t kOptSizeOfHeaders = 60;
constexpr std::size_t kOptCheckSum = 64;

inline std::uint16_t get16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t get32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void put16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void put32(unsigned char* p, std::uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

// True when [offset, offset + length) lies inside [0, size).
inline bool fits(std::uint64_t size, std::uint64_t offset, std::uint64_t length)
{
    return offset <= size && length <= size - offset;
}

inline std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

struct Section {
    std::size_t headerOffset = 0;
    char name[8] = {};
    std::uint32_t virtualSize = 0;
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawPointer = 0;
};

// Where the fields the writer touches live, and the values the reader needs.
struct PeLayout {
    std::size_t fileHeader = 0;      // the 20-byte COFF file header
    std::size_t optionalHeader = 0;  // the optional header
    bool is64 = false;
    std::uint32_t sectionAlignment = 0;
    std::uint32_t fileAlignment = 0;
    std::uint32_t sizeOfHeaders = 0;
    std::size_t resourceDirectory = 0;  // offset of data directory 2, 0 when the image has none
    std::uint32_t resourceRva = 0;
    std::uint32_t resourceSize = 0;
    std::size_t securityDirectory = 0;  // offset of data directory 4, 0 when the image has none
    std::size_t directories = 0;        // offset of data directory 0
    std::uint32_t directoryCount = 0;   // the data directories the optional header holds
    std::size_t sectionTable = 0;
    std::vector<Section> sections;
};

// Reads the headers and the section table of the image p[0, size). False with an error sentence
// when the bytes are not a PE32/PE32+ image or its headers are cut short.
bool parseLayout(const unsigned char* p, std::size_t size, PeLayout& layout, std::string& error);

// How many bytes of a section's file data the image maps: its raw size, cut to its virtual size.
std::uint32_t mappedFileBytes(const Section& s);

// The bytes of the image a section takes: its virtual size or, without one, its raw size.
std::uint32_t sectionExtent(const Section& s);

// The RVA and size that data directory `index` holds; 0 for one the image does not have.
std::uint32_t directoryRva(const unsigned char* p, const PeLayout& layout, unsigned index);
std::uint32_t directorySize(const unsigned char* p, const PeLayout& layout, unsigned index);

// The file offset of the length bytes at rva, when all of them lie in the file data of one
// section. Bytes a section maps beyond its file data are zeros that no resource may use.
bool rvaToOffset(const PeLayout& layout, std::size_t fileSize, std::uint32_t rva,
                 std::uint32_t length, std::size_t& offset);

// How much of the section holding rva lies in the file from rva on: the bytes a resource tree
// starting there may use.
std::uint32_t bytesFromRva(const PeLayout& layout, std::size_t fileSize, std::uint32_t rva);

// The alignments the PE format allows: a file alignment that is a power of two from 512 to 64 KiB,
// and a section alignment at least as large, or equal to it when below the page size. False with
// an error otherwise.
bool checkAlignments(const PeLayout& layout, std::string& error);

// Every section the header counts must be a real one whose file data lies inside the file. False
// with an error naming the first that is not.
bool checkSections(const PeLayout& layout, std::size_t fileSize, std::string& error);

// The PE checksum of file, its checksum field taken as zero.
std::uint32_t peChecksum(const std::vector<unsigned char>& file, std::size_t checksumOffset);

}  // namespace pe
