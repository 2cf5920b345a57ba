// The PE resource reader and writer: the tree itself is read and built in resource_tree.cpp; this
// file places it in the image.
#include "authoring/exe/pe_resources.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "authoring/exe/image_tail.h"
#include "authoring/exe/pe_image.h"
#include "authoring/exe/resource_tree.h"

using namespace pe;

namespace {

// Initialised data, read-only: the player reads its resources where they lie and deciphers and
// unscrambles copies of them.
constexpr std::uint32_t kResourceSectionCharacteristics = 0x40000040u;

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
    Placement placement;
    if (!choosePlacement(exe, layout, placement, error))
        return false;
    const std::uint32_t rva = placement.rva;

    std::vector<unsigned char> tree;
    if (!buildTree(entries, rva, tree, error))
        return false;
    const std::uint64_t rawPointer = alignUp(placement.keep, layout.fileAlignment);
    const std::uint64_t rawSize = alignUp(tree.size(), layout.fileAlignment);
    std::uint64_t imageEnd = std::uint64_t{rva} + tree.size();
    std::uint64_t fileEnd = rawPointer + rawSize;
    const Section* relocations = placement.relocations;
    std::uint64_t relocationRva = 0, relocationPointer = 0;
    if (relocations) {
        relocationRva = alignUp(imageEnd, layout.sectionAlignment);
        relocationPointer = fileEnd;
        imageEnd = relocationRva + sectionExtent(*relocations);
        fileEnd += alignUp(relocations->rawSize, layout.fileAlignment);
    }
    const std::uint64_t sizeOfImage = alignUp(imageEnd, layout.sectionAlignment);
    if (fileEnd > 0xFFFFFFFFu || sizeOfImage > 0xFFFFFFFFu) {
        error = "the resources are too large for an executable";
        return false;
    }

    out.reserve(static_cast<std::size_t>(fileEnd));
    out.assign(exe.begin(), exe.begin() + static_cast<std::ptrdiff_t>(placement.keep));
    out.resize(static_cast<std::size_t>(rawPointer), 0);
    out.insert(out.end(), tree.begin(), tree.end());
    out.resize(static_cast<std::size_t>(rawPointer + rawSize), 0);
    if (relocations) {
        const auto from = exe.begin() + relocations->rawPointer;
        out.insert(out.end(), from, from + relocations->rawSize);
        out.resize(static_cast<std::size_t>(fileEnd), 0);
    }

    const std::size_t headerOffset = layout.sectionTable + kSectionHeaderSize * placement.slot;
    unsigned char* header = &out[headerOffset];
    std::copy(kResourceSectionName, kResourceSectionName + 8, header);
    put32(header + 8, static_cast<std::uint32_t>(tree.size()));
    put32(header + 12, rva);
    put32(header + 16, static_cast<std::uint32_t>(rawSize));
    put32(header + 20, static_cast<std::uint32_t>(rawPointer));
    std::fill(header + 24, header + 36, 0);
    put32(header + 36, kResourceSectionCharacteristics);
    if (relocations) {
        // The relocation section's header as it was, at its new place in the image and the file.
        unsigned char* moved = header + kSectionHeaderSize;
        const unsigned char* old = &exe[relocations->headerOffset];
        std::copy(old, old + kSectionHeaderSize, moved);
        put32(moved + 12, static_cast<std::uint32_t>(relocationRva));
        put32(moved + 20, static_cast<std::uint32_t>(relocationPointer));
        unsigned char* directory = &out[layout.directories + 8 * kBaseRelocationDirectoryIndex];
        put32(directory, static_cast<std::uint32_t>(relocationRva));
    }
    if (!placement.replaces)
        put16(&out[layout.fileHeader + 2], static_cast<std::uint32_t>(layout.sections.size() + 1));

    unsigned char* opt = &out[layout.optionalHeader];
    put32(opt + kOptSizeOfInitializedData, get32(opt + kOptSizeOfInitializedData) -
                                               placement.oldRawSize +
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
