// Builds the smallest PE images that carry a given resource section, for tests and fuzz seeds.
//
// Layout: DOS header with e_lfanew 0x40, PE header, optional header (PE32+ or PE32) with 16 data
// directories, one section ".rsrc" at RVA 0x1000 whose file data starts at 0x200. Data directory 2
// points at the whole section unless the section is empty. Resource trees are written as 32-bit
// words, since every structure of a tree is made of them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tiny {

constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::uint32_t kSectionFileOffset = 0x200;
constexpr std::uint32_t kDir = 0x80000000u;  // marks a subdirectory offset or a name offset

inline void put16(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
inline void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}
inline std::uint32_t get32(const std::vector<unsigned char>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

inline std::vector<unsigned char> words(std::initializer_list<std::uint32_t> list)
{
    std::vector<unsigned char> out(list.size() * 4);
    std::size_t at = 0;
    for (std::uint32_t w : list) {
        put32(out, at, w);
        at += 4;
    }
    return out;
}

// One resource, type 10 (raw data), number 1, language 0, bytes "abcd". Word k lies at offset 4k:
// root directory 0-3, its entry 4-5, type directory 6-9, its entry 10-11, name directory 12-15, its
// entry 16-17, data entry 18-21, data 22.
inline std::vector<std::uint32_t> oneResourceTree()
{
    return {0, 0, 0, 1u << 16, 10, kDir | 24,
            0, 0, 0, 1u << 16, 1,  kDir | 48,
            0, 0, 0, 1u << 16, 0,  72,
            kSectionRva + 88, 4, 0, 0, 0x64636261};
}

inline std::vector<unsigned char> toBytes(const std::vector<std::uint32_t>& list)
{
    std::vector<unsigned char> out(list.size() * 4);
    for (std::size_t i = 0; i < list.size(); ++i)
        put32(out, 4 * i, list[i]);
    return out;
}

struct Options {
    bool is64 = true;
    std::uint32_t sizeOfHeaders = 0x200;
    const char* sectionName = ".rsrc";
};

// Offsets of the fields tests look at.
constexpr std::size_t kFileHeader = 0x44;
constexpr std::size_t kOptionalHeader = 0x58;
inline std::size_t sectionTable(bool is64) { return kOptionalHeader + (is64 ? 240 : 224); }
inline std::size_t resourceDirectory(bool is64) { return kOptionalHeader + (is64 ? 128 : 112); }

inline std::vector<unsigned char> image(const std::vector<unsigned char>& section, Options o = {})
{
    const std::uint32_t raw = static_cast<std::uint32_t>((section.size() + 0x1FF) / 0x200 * 0x200);
    std::vector<unsigned char> b(kSectionFileOffset + raw, 0);
    b[0] = 'M';
    b[1] = 'Z';
    put32(b, 0x3C, 0x40);
    put32(b, 0x40, 0x00004550);
    put16(b, kFileHeader, o.is64 ? 0x8664 : 0x14C);
    put16(b, kFileHeader + 2, 1);
    put16(b, kFileHeader + 16, o.is64 ? 240 : 224);
    put16(b, kFileHeader + 18, 0x22);
    const std::size_t opt = kOptionalHeader;
    put16(b, opt, o.is64 ? 0x20B : 0x10B);
    put32(b, opt + 8, raw);
    put32(b, opt + 32, 0x1000);
    put32(b, opt + 36, 0x200);
    put32(b, opt + 56, kSectionRva + (raw + 0xFFF) / 0x1000 * 0x1000);
    put32(b, opt + 60, o.sizeOfHeaders);
    put16(b, opt + 68, 2);
    put32(b, opt + (o.is64 ? 108 : 92), 16);
    if (!section.empty()) {
        put32(b, resourceDirectory(o.is64), kSectionRva);
        put32(b, resourceDirectory(o.is64) + 4, static_cast<std::uint32_t>(section.size()));
    }
    const std::size_t s = sectionTable(o.is64);
    for (int i = 0; i < 8 && o.sectionName[i]; ++i)
        b[s + i] = static_cast<unsigned char>(o.sectionName[i]);
    put32(b, s + 8, static_cast<std::uint32_t>(section.size()));
    put32(b, s + 12, kSectionRva);
    put32(b, s + 16, raw);
    put32(b, s + 20, kSectionFileOffset);
    put32(b, s + 36, 0xC0000040u);
    std::copy(section.begin(), section.end(), b.begin() + kSectionFileOffset);
    return b;
}

}  // namespace tiny
