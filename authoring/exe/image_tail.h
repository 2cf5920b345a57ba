// Where the resource writer puts a new tree in a PE image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/exe/pe_image.h"

namespace pe {

// Where the new tree goes. Linkers end an image with the resource section and, after it, the
// base relocations; the tree then takes the old resource section's place, and the relocations
// move behind it. An image whose tail is otherwise gets the tree in a section added at its end.
struct Placement {
    std::size_t slot = 0;                  // index of the resource section's header
    bool replaces = false;                 // that header held the old resource section
    std::uint32_t rva = 0;                 // where the tree starts in the image
    std::size_t keep = 0;                  // leading bytes of the file kept as they are
    std::uint32_t oldRawSize = 0;          // file bytes of the section the tree replaces
    const Section* relocations = nullptr;  // in the layout: the section moved behind the tree
};

// Chooses the placement for exe, whose layout parseLayout read. False with an error when the
// tree would need a new section header and the section table has no room for one.
bool choosePlacement(const std::vector<unsigned char>& exe, const PeLayout& layout,
                     Placement& placement, std::string& error);

}  // namespace pe
