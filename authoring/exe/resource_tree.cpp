// Reading and building resource trees.
//
// The tree is outside input: every offset is checked against the bytes it points into before it
// is used, and the walk visits each directory at most once, so a tree that points back at itself
// ends with an error instead of a hang.
#include "authoring/exe/resource_tree.h"

#include <algorithm>
#include <map>
#include <set>

namespace pe {

namespace {

constexpr std::uint32_t kDirectoryHeaderSize = 16;
constexpr std::uint32_t kDirectoryEntrySize = 8;
constexpr std::uint32_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;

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

}  // namespace

bool readTree(const unsigned char* exe, std::size_t size, const PeLayout& layout,
              std::vector<ResourceEntry>& entries, std::string& error)
{
    TreeReader reader(exe, size, layout, entries, error);
    return reader.read();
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

}  // namespace pe
