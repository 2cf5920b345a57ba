// The PE resource reader and writer.
//
// Layout reminders (all little-endian): the DOS header's e_lfanew (offset 0x3C) gives the "PE\0\0"
// signature, followed by the 20-byte file header and the optional header, whose magic says PE32
// (0x10B) or PE32+ (0x20B). Data directory 2 is the resource directory: the RVA and size of a tree
// of IMAGE_RESOURCE_DIRECTORY tables, three levels deep (type, name, language), whose leaves are
// IMAGE_RESOURCE_DATA_ENTRY records giving the RVA and size of each resource's bytes. Offsets
// inside the tree are relative to its start; data offsets are RVAs.
//
// Everything read from the image is outside input: every offset is checked against the bytes it
// points into before it is used, and the tree walk visits each directory at most once, so a tree
// that points back at itself ends with an error instead of a hang.
#include "authoring/exe/pe_resources.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

namespace {

constexpr std::uint32_t kSectionHeaderSize = 40;
constexpr std::uint32_t kDirectoryHeaderSize = 16;
constexpr std::uint32_t kDirectoryEntrySize = 8;
constexpr std::uint32_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr unsigned kResourceDirectoryIndex = 2;
constexpr unsigned kSecurityDirectoryIndex = 4;  // the certificate table, by file offset
// WIN_CERTIFICATE: revision 2.0, holding PKCS#7 SignedData.
constexpr std::uint16_t kCertificateRevision = 0x0200;
constexpr std::uint16_t kCertificateTypePkcs7 = 0x0002;
// Initialised data, read-only: the player reads its resources where they lie and deciphers and
// unscrambles copies of them.
constexpr std::uint32_t kResourceSectionCharacteristics = 0x40000040u;
const char kResourceSectionName[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
constexpr std::uint32_t kMinFileAlignment = 512;
constexpr std::uint32_t kMaxFileAlignment = 64 * 1024;
constexpr std::uint32_t kPageSize = 4096;

std::uint16_t get16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t get32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void put16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, std::uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

// True when [offset, offset + length) lies inside [0, size).
bool fits(std::uint64_t size, std::uint64_t offset, std::uint64_t length)
{
    return offset <= size && length <= size - offset;
}

std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

bool isPowerOfTwo(std::uint32_t v)
{
    return v != 0 && (v & (v - 1)) == 0;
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
    std::size_t sectionTable = 0;
    std::vector<Section> sections;
};

// Offsets inside the optional header, the same for PE32 and PE32+ up to the data directories.
constexpr std::size_t kOptSizeOfInitializedData = 8;
constexpr std::size_t kOptSectionAlignment = 32;
constexpr std::size_t kOptFileAlignment = 36;
constexpr std::size_t kOptSizeOfImage = 56;
constexpr std::size_t kOptSizeOfHeaders = 60;
constexpr std::size_t kOptCheckSum = 64;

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

class TreeReader {
public:
    TreeReader(const unsigned char* exe, std::size_t size, const PeLayout& layout,
               std::vector<ResourceEntry>& entries, std::string& error)
        : exe_(exe), size_(size), layout_(layout), entries_(entries), error_(error)
    {
    }

    bool read()
    {
        treeLength_ = bytesFromRva(layout_, size_, layout_.resourceRva);
        if (treeLength_ == 0 || !rvaToOffset(layout_, size_, layout_.resourceRva, 1, treeStart_))
            return fail("the resource directory points outside the file");
        ResourceName none;
        return readDirectory(0, 0, none, none);
    }

private:
    bool fail(const char* what)
    {
        error_ = std::string("damaged resources: ") + what;
        return false;
    }

    const unsigned char* at(std::uint32_t offset) const { return exe_ + treeStart_ + offset; }

    bool readName(std::uint32_t field, ResourceName& name)
    {
        if (!(field & kHighBit)) {
            if (field > 0xFFFF)
                return fail("a resource number is larger than 65535");
            name = ResourceName::fromNumber(static_cast<unsigned short>(field));
            return true;
        }
        const std::uint32_t offset = field & ~kHighBit;
        if (!fits(treeLength_, offset, 2))
            return fail("a resource name lies outside the resource section");
        const std::uint32_t length = get16(at(offset));
        if (!fits(treeLength_, std::uint64_t{offset} + 2, std::uint64_t{length} * 2))
            return fail("a resource name runs past the end of the resource section");
        name.isNumber = false;
        name.number = 0;
        name.text.resize(length);
        for (std::uint32_t i = 0; i < length; ++i)
            name.text[i] = static_cast<char16_t>(get16(at(offset + 2 + 2 * i)));
        return true;
    }

    // level 0 lists types, level 1 names, level 2 languages.
    bool readDirectory(std::uint32_t offset, int level, const ResourceName& type,
                       const ResourceName& name)
    {
        if (!visited_.insert(offset).second)
            return fail("the resource tree refers back to one of its own directories");
        if (!fits(treeLength_, offset, kDirectoryHeaderSize))
            return fail("a resource directory lies outside the resource section");
        const std::uint32_t count = std::uint32_t{get16(at(offset + 12))} + get16(at(offset + 14));
        if (!fits(treeLength_, std::uint64_t{offset} + kDirectoryHeaderSize,
                  std::uint64_t{count} * kDirectoryEntrySize))
            return fail("a resource directory lists more entries than the section holds");
        for (std::uint32_t i = 0; i < count; ++i) {
            const unsigned char* entry =
                at(offset + kDirectoryHeaderSize + i * kDirectoryEntrySize);
            ResourceName key;
            if (!readName(get32(entry), key))
                return false;
            const std::uint32_t target = get32(entry + 4);
            const bool isDirectory = (target & kHighBit) != 0;
            if (level < 2) {
                if (!isDirectory)
                    return fail("a resource type or name leads to data instead of a directory");
                const bool ok = level == 0 ? readDirectory(target & ~kHighBit, 1, key, name)
                                           : readDirectory(target & ~kHighBit, 2, type, key);
                if (!ok)
                    return false;
                continue;
            }
            if (isDirectory)
                return fail("a resource language leads to a fourth directory level");
            if (!key.isNumber)
                return fail("a resource language is given as a name");
            if (!readData(target, type, name, key.number))
                return false;
        }
        return true;
    }

    bool readData(std::uint32_t offset, const ResourceName& type, const ResourceName& name,
                  unsigned short language)
    {
        if (!fits(treeLength_, offset, kDataEntrySize))
            return fail("a resource data entry lies outside the resource section");
        const std::uint32_t rva = get32(at(offset));
        const std::uint32_t length = get32(at(offset + 4));
        std::size_t dataOffset = 0;
        if (length != 0 && !rvaToOffset(layout_, size_, rva, length, dataOffset))
            return fail("the bytes of a resource lie outside the file");
        // Data entries that all point at the same bytes could otherwise multiply a small file into
        // an enormous list.
        totalData_ += length;
        if (totalData_ > size_)
            return fail("the resources add up to more bytes than the file holds");
        ResourceEntry e;
        e.type = type;
        e.name = name;
        e.language = language;
        if (length != 0)
            e.data.assign(exe_ + dataOffset, exe_ + dataOffset + length);
        entries_.push_back(std::move(e));
        return true;
    }

    const unsigned char* exe_;
    std::size_t size_;
    const PeLayout& layout_;
    std::vector<ResourceEntry>& entries_;
    std::string& error_;
    std::size_t treeStart_ = 0;
    std::uint32_t treeLength_ = 0;
    std::uint64_t totalData_ = 0;
    std::set<std::uint32_t> visited_;
};

using LanguageMap = std::map<unsigned short, const ResourceEntry*>;
using NameMap = std::map<ResourceName, LanguageMap>;
using TypeMap = std::map<ResourceName, NameMap>;

bool checkName(const ResourceName& name, std::string& error)
{
    if (name.isNumber)
        return true;
    if (name.text.empty()) {
        error = "a resource name is empty";
        return false;
    }
    if (name.text.size() > 0xFFFF) {
        error = "a resource name is longer than 65535 characters";
        return false;
    }
    return true;
}

template <typename Map>
bool checkCounts(const Map& map, std::string& error)
{
    std::size_t named = 0;
    for (const auto& item : map)
        named += item.first.isNumber ? 0 : 1;
    if (named > 0xFFFF || map.size() - named > 0xFFFF) {
        error = "more than 65535 resources in one directory";
        return false;
    }
    return true;
}

// Builds the tree for a section at rva: all directories breadth first (root, types, names), then
// the data entries, the name strings, and the bytes of each resource on an 8-byte boundary.
bool buildTree(const std::vector<ResourceEntry>& entries, std::uint32_t rva,
               std::vector<unsigned char>& tree, std::string& error)
{
    TypeMap types;
    for (const ResourceEntry& e : entries) {
        if (!checkName(e.type, error) || !checkName(e.name, error))
            return false;
        const ResourceEntry*& slot = types[e.type][e.name][e.language];
        if (slot) {
            error = "resource " + resourceNameText(e.type) + " " + resourceNameText(e.name) +
                    " language " + std::to_string(e.language) + " is given twice";
            return false;
        }
        slot = &e;
    }
    if (!checkCounts(types, error))
        return false;
    std::uint64_t directoriesSize = kDirectoryHeaderSize + kDirectoryEntrySize * types.size();
    std::size_t leafCount = 0;
    std::map<std::u16string, std::uint32_t> strings;
    for (const auto& type : types) {
        if (!checkCounts(type.second, error))
            return false;
        directoriesSize += kDirectoryHeaderSize + kDirectoryEntrySize * type.second.size();
        if (!type.first.isNumber)
            strings[type.first.text] = 0;
        for (const auto& name : type.second) {
            directoriesSize += kDirectoryHeaderSize + kDirectoryEntrySize * name.second.size();
            leafCount += name.second.size();
            if (!name.first.isNumber)
                strings[name.first.text] = 0;
        }
    }
    const std::uint64_t dataEntriesStart = directoriesSize;
    std::uint64_t cursor = dataEntriesStart + std::uint64_t{kDataEntrySize} * leafCount;
    for (auto& s : strings) {
        s.second = static_cast<std::uint32_t>(cursor);
        cursor += 2 + 2 * std::uint64_t{s.first.size()};
    }
    std::uint64_t total = alignUp(cursor, 8);
    for (const ResourceEntry& e : entries)
        total = alignUp(total + e.data.size(), 8);
    if (total > 0x7FFFFFFFu || rva + total > 0xFFFFFFFFu) {
        error = "the resources are too large for an executable";
        return false;
    }
    tree.assign(static_cast<std::size_t>(total), 0);

    std::uint32_t nextDirectory = 0;
    auto writeDirectoryHeader = [&](std::uint32_t at, std::size_t named, std::size_t numbered) {
        put16(&tree[at + 12], static_cast<std::uint32_t>(named));
        put16(&tree[at + 14], static_cast<std::uint32_t>(numbered));
    };
    auto nameField = [&](const ResourceName& n) -> std::uint32_t {
        return n.isNumber ? n.number : (kHighBit | strings[n.text]);
    };
    auto namedCount = [](const auto& map) {
        std::size_t named = 0;
        for (const auto& item : map)
            named += item.first.isNumber ? 0 : 1;
        return named;
    };

    // Offsets of every directory, handed out in the order they are laid down.
    const std::uint32_t root = nextDirectory;
    nextDirectory +=
        kDirectoryHeaderSize + kDirectoryEntrySize * static_cast<std::uint32_t>(types.size());
    std::vector<std::uint32_t> typeDirectories;
    for (const auto& type : types) {
        typeDirectories.push_back(nextDirectory);
        nextDirectory += kDirectoryHeaderSize +
                         kDirectoryEntrySize * static_cast<std::uint32_t>(type.second.size());
    }
    std::vector<std::uint32_t> nameDirectories;
    for (const auto& type : types)
        for (const auto& name : type.second) {
            nameDirectories.push_back(nextDirectory);
            nextDirectory += kDirectoryHeaderSize +
                             kDirectoryEntrySize * static_cast<std::uint32_t>(name.second.size());
        }

    writeDirectoryHeader(root, namedCount(types), types.size() - namedCount(types));
    std::size_t typeIndex = 0, nameIndex = 0;
    std::uint32_t dataEntry = static_cast<std::uint32_t>(dataEntriesStart);
    std::uint32_t dataCursor = static_cast<std::uint32_t>(alignUp(cursor, 8));
    for (const auto& type : types) {
        const std::uint32_t typeDirectory = typeDirectories[typeIndex];
        unsigned char* rootEntry =
            &tree[root + kDirectoryHeaderSize + kDirectoryEntrySize * typeIndex];
        put32(rootEntry, nameField(type.first));
        put32(rootEntry + 4, kHighBit | typeDirectory);
        writeDirectoryHeader(typeDirectory, namedCount(type.second),
                             type.second.size() - namedCount(type.second));
        std::size_t nameSlot = 0;
        for (const auto& name : type.second) {
            const std::uint32_t nameDirectory = nameDirectories[nameIndex++];
            unsigned char* typeEntry =
                &tree[typeDirectory + kDirectoryHeaderSize + kDirectoryEntrySize * nameSlot++];
            put32(typeEntry, nameField(name.first));
            put32(typeEntry + 4, kHighBit | nameDirectory);
            writeDirectoryHeader(nameDirectory, 0, name.second.size());
            std::size_t languageSlot = 0;
            for (const auto& language : name.second) {
                unsigned char* nameEntry = &tree[nameDirectory + kDirectoryHeaderSize +
                                                 kDirectoryEntrySize * languageSlot++];
                put32(nameEntry, language.first);
                put32(nameEntry + 4, dataEntry);
                const std::vector<unsigned char>& data = language.second->data;
                put32(&tree[dataEntry], rva + dataCursor);
                put32(&tree[dataEntry + 4], static_cast<std::uint32_t>(data.size()));
                std::copy(data.begin(), data.end(), tree.begin() + dataCursor);
                dataCursor = static_cast<std::uint32_t>(alignUp(dataCursor + data.size(), 8));
                dataEntry += kDataEntrySize;
            }
        }
        ++typeIndex;
    }
    for (const auto& s : strings) {
        put16(&tree[s.second], static_cast<std::uint32_t>(s.first.size()));
        for (std::size_t i = 0; i < s.first.size(); ++i)
            put16(&tree[s.second + 2 + 2 * i], s.first[i]);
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
    TreeReader reader(exe, size, layout, entries, error);
    if (!reader.read()) {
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

bool readSignature(const unsigned char* exe, std::size_t size, PeSignature& signature,
                   std::string& error)
{
    signature = PeSignature{};
    PeLayout layout;
    if (!parseLayout(exe, size, layout, error))
        return false;
    signature.checksumOffset = layout.optionalHeader + kOptCheckSum;
    signature.directoryOffset = layout.securityDirectory;
    if (layout.securityDirectory == 0)
        return true;
    const std::uint32_t offset = get32(exe + layout.securityDirectory);
    const std::uint32_t length = get32(exe + layout.securityDirectory + 4);
    if (offset == 0 && length == 0)
        return true;
    signature.present = true;
    signature.tableOffset = offset;
    signature.tableSize = length;
    if (!fits(size, offset, length) || length < 8) {
        signature.problem = "its certificate table lies outside the file";
        return true;
    }
    // The headers as they lie, whatever SizeOfHeaders claims, then every section's data.
    std::uint64_t imageEnd =
        std::max<std::uint64_t>(layout.sizeOfHeaders,
                                layout.sectionTable +
                                    std::uint64_t{kSectionHeaderSize} * layout.sections.size());
    for (const Section& s : layout.sections)
        if (s.rawSize != 0)
            imageEnd = std::max<std::uint64_t>(imageEnd, std::uint64_t{s.rawPointer} + s.rawSize);
    if (offset < imageEnd) {
        signature.problem = "its certificate table overlaps the program's sections";
        return true;
    }
    signature.afterSections = true;
    const unsigned char* entry = exe + offset;
    const std::uint32_t entryLength = get32(entry);
    if (entryLength < 8 || entryLength > length) {
        signature.problem = "its certificate entry has a wrong length";
        return true;
    }
    if (get16(entry + 4) != kCertificateRevision || get16(entry + 6) != kCertificateTypePkcs7) {
        signature.problem = "its certificate entry is not an Authenticode signature";
        return true;
    }
    signature.pkcs7.assign(entry + 8, entry + entryLength);
    return true;
}

bool dropSignature(const std::vector<unsigned char>& exe, std::vector<unsigned char>& out,
                   std::string& error)
{
    out.clear();
    PeSignature signature;
    if (!readSignature(exe.data(), exe.size(), signature, error))
        return false;
    out = exe;
    if (!signature.present)
        return true;
    // Signing tools append the table, padded to eight bytes, at the very end of the file.
    const std::uint64_t end = std::uint64_t{signature.tableOffset} + signature.tableSize;
    if (!signature.afterSections || end > exe.size() || alignUp(end, 8) < exe.size()) {
        out.clear();
        error = "its certificate table is not at the end of the file, so it cannot be removed";
        return false;
    }
    out.resize(signature.tableOffset);
    std::fill(&out[signature.directoryOffset], &out[signature.directoryOffset] + 8, 0);
    put32(&out[signature.checksumOffset], peChecksum(out, signature.checksumOffset));
    return true;
}
