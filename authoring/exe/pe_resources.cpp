// The PE resource reader and writer: the tree itself is read and built in resource_tree.cpp; this
// file places it in the image.
#include "authoring/exe/pe_resources.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "authoring/exe/pe_image.h"
#include "authoring/exe/resource_tree.h"

using namespace pe;

namespace {

// Initialised data, read-only: the player reads its resources where they lie and deciphers and
// unscrambles copies of them.
constexpr std::uint32_t kResourceSectionCharacteristics = 0x40000040u;
const char kResourceSectionName[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};

bool allZero(const std::vector<unsigned char>& bytes, std::size_t from, std::size_t to)
{
    return std::all_of(bytes.begin() + from, bytes.begin() + to,
                       [](unsigned char b) { return b == 0; });
}

}  // namespace

ResourceName ResourceName::fromNumber(unsigned short number)
{
    ResourceName n;
    n.isNumber = true;
    n.number = number;
    return n;
}

ResourceName ResourceName::fromText(const std::string& ascii)
{
    ResourceName n;
    n.isNumber = false;
    for (unsigned char c : ascii)
        n.text.push_back(static_cast<char16_t>(c));
    return n;
}

bool ResourceName::operator==(const ResourceName& other) const
{
    if (isNumber != other.isNumber)
        return false;
    return isNumber ? number == other.number : text == other.text;
}

bool ResourceName::operator<(const ResourceName& other) const
{
    if (isNumber != other.isNumber)
        return !isNumber;
    return isNumber ? number < other.number : text < other.text;
}

std::string resourceNameText(const ResourceName& name)
{
    if (name.isNumber)
        return std::to_string(name.number);
    std::string out;
    for (char16_t c : name.text) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out;
}

bool parseResourceName(const std::string& text, ResourceName& name, std::string& error)
{
    if (text.empty()) {
        error = "a resource type or name cannot be empty";
        return false;
    }
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        unsigned long value = 0;
        for (char c : text) {
            value = value * 10 + static_cast<unsigned long>(c - '0');
            if (value > 0xFFFF) {
                error = "resource number " + text + " is larger than 65535";
                return false;
            }
        }
        name = ResourceName::fromNumber(static_cast<unsigned short>(value));
        return true;
    }
    std::string upper;
    for (char c : text) {
        if (c < 0x21 || c > 0x7E) {
            error = "resource name '" + text + "' may only hold printable ASCII characters";
            return false;
        }
        upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    name = ResourceName::fromText(upper);
    return true;
}

bool readResources(const unsigned char* exe, std::size_t size, std::vector<ResourceEntry>& entries,
                   std::string& error)
{
    entries.clear();
    PeLayout layout;
    if (!parseLayout(exe, size, layout, error))
        return false;
    if (layout.resourceRva == 0 || layout.resourceSize == 0)
        return true;
    if (!readTree(exe, size, layout, entries, error)) {
        entries.clear();
        return false;
    }
    return true;
}

bool writeResources(const std::vector<unsigned char>& exe,
                    const std::vector<ResourceEntry>& entries, std::vector<unsigned char>& out,
                    std::string& error)
{
    out.clear();
    PeLayout layout;
    if (!parseLayout(exe.data(), exe.size(), layout, error))
        return false;
    if (layout.resourceDirectory == 0) {
        error = "the executable has no slot for a resource directory";
        return false;
    }
    if (!checkAlignments(layout, error) || !checkSections(layout, exe.size(), error))
        return false;

    // An earlier rewrite left the tree in a last section of its own, at the end of both the file
    // and the image; that section is rebuilt rather than another one added after it.
    const std::size_t count = layout.sections.size();
    bool replaceLast = false;
    if (count > 0) {
        const Section& last = layout.sections.back();
        replaceLast = std::equal(last.name, last.name + 8, kResourceSectionName) &&
                      layout.resourceRva == last.virtualAddress && last.rawSize != 0 &&
                      last.rawPointer >= layout.sizeOfHeaders &&
                      last.rawPointer >= layout.sectionTable + kSectionHeaderSize * count &&
                      std::uint64_t{last.rawPointer} + last.rawSize == exe.size();
        for (std::size_t i = 0; replaceLast && i + 1 < count; ++i) {
            const Section& s = layout.sections[i];
            if (s.virtualAddress >= last.virtualAddress ||
                (s.rawSize != 0 && std::uint64_t{s.rawPointer} + s.rawSize > last.rawPointer))
                replaceLast = false;
        }
    }

    // Windows maps sections back to back: each starts where the one before ends, by its virtual
    // size rounded up to the section alignment. The new section follows the last one that way.
    std::uint64_t imageEnd = alignUp(layout.sizeOfHeaders, layout.sectionAlignment);
    std::size_t headerOffset = 0;
    std::uint32_t oldRawSize = 0;
    std::size_t keep = exe.size();
    if (replaceLast) {
        const Section& last = layout.sections.back();
        headerOffset = last.headerOffset;
        imageEnd = last.virtualAddress;
        oldRawSize = last.rawSize;
        keep = last.rawPointer;
    } else {
        headerOffset = layout.sectionTable + kSectionHeaderSize * count;
        std::uint64_t firstRaw = layout.sizeOfHeaders;
        for (const Section& s : layout.sections) {
            if (s.rawSize != 0)
                firstRaw = std::min<std::uint64_t>(firstRaw, s.rawPointer);
            const std::uint32_t extent = s.virtualSize != 0 ? s.virtualSize : s.rawSize;
            imageEnd = std::max(imageEnd, alignUp(std::uint64_t{s.virtualAddress} + extent,
                                                  layout.sectionAlignment));
        }
        if (count >= 0xFFFF || headerOffset + kSectionHeaderSize > firstRaw ||
            headerOffset + kSectionHeaderSize > exe.size() ||
            !allZero(exe, headerOffset, headerOffset + kSectionHeaderSize)) {
            error = "the executable has no room for another section header";
            return false;
        }
    }
    if (imageEnd >= 0xFFFFFFFFu) {
        error = "the executable's image is too large to take another section";
        return false;
    }
    const std::uint32_t rva = static_cast<std::uint32_t>(imageEnd);

    std::vector<unsigned char> tree;
    if (!buildTree(entries, rva, tree, error))
        return false;
    const std::uint64_t rawPointer = alignUp(keep, layout.fileAlignment);
    const std::uint64_t rawSize = alignUp(tree.size(), layout.fileAlignment);
    const std::uint64_t sizeOfImage =
        alignUp(std::uint64_t{rva} + tree.size(), layout.sectionAlignment);
    if (rawPointer + rawSize > 0xFFFFFFFFu || sizeOfImage > 0xFFFFFFFFu) {
        error = "the resources are too large for an executable";
        return false;
    }

    out.reserve(static_cast<std::size_t>(rawPointer + rawSize));
    out.assign(exe.begin(), exe.begin() + static_cast<std::ptrdiff_t>(keep));
    out.resize(static_cast<std::size_t>(rawPointer), 0);
    out.insert(out.end(), tree.begin(), tree.end());
    out.resize(static_cast<std::size_t>(rawPointer + rawSize), 0);

    unsigned char* header = &out[headerOffset];
    std::copy(kResourceSectionName, kResourceSectionName + 8, header);
    put32(header + 8, static_cast<std::uint32_t>(tree.size()));
    put32(header + 12, rva);
    put32(header + 16, static_cast<std::uint32_t>(rawSize));
    put32(header + 20, static_cast<std::uint32_t>(rawPointer));
    std::fill(header + 24, header + 36, 0);
    put32(header + 36, kResourceSectionCharacteristics);
    if (!replaceLast)
        put16(&out[layout.fileHeader + 2], static_cast<std::uint32_t>(count + 1));

    unsigned char* opt = &out[layout.optionalHeader];
    put32(opt + kOptSizeOfInitializedData, get32(opt + kOptSizeOfInitializedData) - oldRawSize +
                                               static_cast<std::uint32_t>(rawSize));
    put32(opt + kOptSizeOfImage, static_cast<std::uint32_t>(sizeOfImage));
    put32(&out[layout.resourceDirectory], rva);
    put32(&out[layout.resourceDirectory + 4], static_cast<std::uint32_t>(tree.size()));
    const std::size_t checksumOffset = layout.optionalHeader + kOptCheckSum;
    put32(&out[checksumOffset], peChecksum(out, checksumOffset));
    return true;
}

const ResourceEntry* findResource(const std::vector<ResourceEntry>& entries,
                                  const ResourceName& type, const ResourceName& name)
{
    for (const ResourceEntry& e : entries)
        if (e.type == type && e.name == name)
            return &e;
    return nullptr;
}

const ResourceEntry* findResource(const std::vector<ResourceEntry>& entries,
                                  const ResourceName& type, const ResourceName& name,
                                  unsigned short language)
{
    for (const ResourceEntry& e : entries)
        if (e.type == type && e.name == name && e.language == language)
            return &e;
    return nullptr;
}

void putResource(std::vector<ResourceEntry>& entries, const ResourceName& type,
                 const ResourceName& name, std::vector<unsigned char> data)
{
    const ResourceEntry* existing = findResource(entries, type, name);
    const unsigned short language = existing ? existing->language : kResourceLanguageNeutral;
    removeResource(entries, type, name);
    entries.push_back(ResourceEntry{type, name, language, std::move(data)});
}

void putResource(std::vector<ResourceEntry>& entries, const ResourceName& type,
                 const ResourceName& name, unsigned short language, std::vector<unsigned char> data)
{
    for (ResourceEntry& e : entries)
        if (e.type == type && e.name == name && e.language == language) {
            e.data = std::move(data);
            return;
        }
    entries.push_back(ResourceEntry{type, name, language, std::move(data)});
}

std::size_t removeResource(std::vector<ResourceEntry>& entries, const ResourceName& type,
                           const ResourceName& name)
{
    const std::size_t before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const ResourceEntry& e) {
                                     return e.type == type && e.name == name;
                                 }),
                  entries.end());
    return before - entries.size();
}

std::size_t removeResourceType(std::vector<ResourceEntry>& entries, const ResourceName& type)
{
    const std::size_t before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const ResourceEntry& e) { return e.type == type; }),
                  entries.end());
    return before - entries.size();
}
