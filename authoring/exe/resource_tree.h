// The resource tree of a PE image: data directory 2 gives the RVA and size of a tree of
// IMAGE_RESOURCE_DIRECTORY tables, three levels deep (type, name, language), whose leaves are
// IMAGE_RESOURCE_DATA_ENTRY records giving the RVA and size of each resource's bytes. Offsets
// inside the tree are relative to its start; data offsets are RVAs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/exe/pe_image.h"
#include "authoring/exe/pe_resources.h"

namespace pe {

// Walks the tree that the resource directory of exe[0, size) names into entries, in tree order.
// False with an error when the tree is damaged.
bool readTree(const unsigned char* exe, std::size_t size, const PeLayout& layout,
              std::vector<ResourceEntry>& entries, std::string& error);

// Builds the tree of entries for a section at rva. False with an error when an entry is given
// twice, a name is empty or too long, a directory would list more than 65535 entries, or the
// whole is too large for an image.
bool buildTree(const std::vector<ResourceEntry>& entries, std::uint32_t rva,
               std::vector<unsigned char>& tree, std::string& error);

}  // namespace pe
