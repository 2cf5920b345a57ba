// Reading and rewriting the resources of a Windows executable (PE32 or PE32+), without Windows.
//
// readResources parses the resource tree of an image into a flat list of entries (type, name,
// language, bytes). writeResources builds a complete new tree from such a list and writes it where
// the image's resource section was, moving the base relocations behind it. The usual way to change
// one resource is read, edit the list with the helpers below, write.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Well-known numbered resource types.
constexpr unsigned short kResourceTypeCursor = 1;
constexpr unsigned short kResourceTypeIcon = 3;
constexpr unsigned short kResourceTypeDialog = 5;
constexpr unsigned short kResourceTypeRawData = 10;  // RT_RCDATA
constexpr unsigned short kResourceTypeGroupCursor = 12;
constexpr unsigned short kResourceTypeGroupIcon = 14;
constexpr unsigned short kResourceTypeVersion = 16;

// Language given to new entries: neutral, which every lookup accepts.
constexpr unsigned short kResourceLanguageNeutral = 0;

// A resource type or name: either a 16-bit number or a UTF-16 string. Windows looks string names
// up in upper case, so names meant to be found by FindResource are written in upper case.
struct ResourceName {
    bool isNumber = true;
    unsigned short number = 0;
    std::u16string text;

    static ResourceName fromNumber(unsigned short number);
    // From an ASCII name such as "IMG" or "PATCH", taken as it is.
    static ResourceName fromText(const std::string& ascii);

    bool operator==(const ResourceName& other) const;
    bool operator!=(const ResourceName& other) const { return !(*this == other); }
    // The order of a resource directory: names first (by UTF-16 code units, a prefix first),
    // then numbers ascending.
    bool operator<(const ResourceName& other) const;
};

// "104" for a number, "PATCH" for a name (characters outside printable ASCII as \uXXXX).
std::string resourceNameText(const ResourceName& name);

// Reads a name given on a command line: all digits is a number (0-65535), anything else a string
// name, upper-cased as Windows does when it looks one up. False with an error for an empty text, a
// number out of range, or a character outside printable ASCII.
bool parseResourceName(const std::string& text, ResourceName& name, std::string& error);

struct ResourceEntry {
    ResourceName type;
    ResourceName name;
    unsigned short language = kResourceLanguageNeutral;
    std::vector<unsigned char> data;
};

// Parses the resource tree of the image exe[0, size). An image without resources gives an empty
// list. False with an error sentence when the bytes are not a PE32/PE32+ image or the tree is
// damaged; entries is then empty. Entries come in tree order (types, names, languages).
bool readResources(const unsigned char* exe, std::size_t size, std::vector<ResourceEntry>& entries,
                   std::string& error);

// Writes out as exe with its resources replaced by entries. An image that ends with its resource
// section and then its base relocations, as a linker leaves it, gets the new tree in that section's
// place and .reloc moved behind it (without a resource section, a new one goes before .reloc);
// every byte before that tail and every byte of .reloc stays as it was, apart from the header
// fields that describe them. Any other image, or one where something else refers into that tail,
// gets the tree in a section appended at the end, or in its last section when an earlier write
// left the tree there, with every other byte kept. False with an error and out empty when exe is
// not a PE32/PE32+ image, needs another section header and has no room for it, or entries holds
// the same type, name and language twice.
bool writeResources(const std::vector<unsigned char>& exe,
                    const std::vector<ResourceEntry>& entries, std::vector<unsigned char>& out,
                    std::string& error);

// Helpers over an entry list. A type and name may exist in several languages; these treat all of
// them as one resource.

// The first entry with that type and name in any language, or null.
const ResourceEntry* findResource(const std::vector<ResourceEntry>& entries,
                                  const ResourceName& type, const ResourceName& name);
// The entry with that type, name and language, or null.
const ResourceEntry* findResource(const std::vector<ResourceEntry>& entries,
                                  const ResourceName& type, const ResourceName& name,
                                  unsigned short language);
// Sets the bytes of a resource, leaving it in exactly one language: that of the first existing
// entry with the type and name, or kResourceLanguageNeutral for a new one. Other languages of the
// same resource are removed so that no lookup can find stale bytes.
void putResource(std::vector<ResourceEntry>& entries, const ResourceName& type,
                 const ResourceName& name, std::vector<unsigned char> data);
// Sets the bytes of the resource in one given language, adding it when missing; other languages
// stay.
void putResource(std::vector<ResourceEntry>& entries, const ResourceName& type,
                 const ResourceName& name, unsigned short language,
                 std::vector<unsigned char> data);
// Removes every language of the resource; returns how many entries went.
std::size_t removeResource(std::vector<ResourceEntry>& entries, const ResourceName& type,
                           const ResourceName& name);
// Removes every resource of a type; returns how many entries went.
std::size_t removeResourceType(std::vector<ResourceEntry>& entries, const ResourceName& type);
