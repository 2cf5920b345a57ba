// Fuzzes the resource reader with arbitrary images. Whatever it accepts must survive a rewrite:
// the writer's output reads back as the same resources.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "authoring/exe/pe_resources.h"

namespace {

// Takes both lists by value, so sorting them leaves the caller's lists alone. The sort key leaves
// out the data, which is why the loop compares the bytes as well. Order is ignored: a writer may
// arrange the tree differently.
bool sameResources(std::vector<ResourceEntry> a, std::vector<ResourceEntry> b)
{
    auto order = [](const ResourceEntry& x, const ResourceEntry& y) {
        return std::tie(x.type, x.name, x.language) < std::tie(y.type, y.name, y.language);
    };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].name != b[i].name || a[i].language != b[i].language ||
            a[i].data != b[i].data)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<ResourceEntry> entries;
    std::string error;
    if (!readResources(data, size, entries, error))
        return 0;
    const std::vector<unsigned char> exe(data, data + size);
    std::vector<unsigned char> out;
    // A refusal is a valid outcome, for example for an image without room for another section
    // header, so it ends the run quietly.
    if (!writeResources(exe, entries, out, error))
        return 0;
    std::vector<ResourceEntry> again;
    // Once the writer has reported success, its output must be readable. The abort is what makes
    // the fuzzer keep the input as a crash.
    if (!readResources(out.data(), out.size(), again, error) || !sameResources(entries, again))
        std::abort();
    return 0;
}
