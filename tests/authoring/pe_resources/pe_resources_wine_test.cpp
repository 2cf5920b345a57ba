// Rewritten executables under Wine: the checker program gets resources written by the writer,
// together with a list of what it must find, and is then run; it looks every entry up with
// FindResource, LoadResource and SizeofResource and reports through its exit code (see checker.c).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "authoring/base/file_io.h"
#include "authoring/exe/pe_resources.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

unsigned long fnv1a(const Bytes& b)
{
    unsigned long h = 2166136261u;
    for (unsigned char c : b)
        h = ((h ^ c) * 16777619u) & 0xFFFFFFFFu;
    return h;
}

std::string checkerName(const ResourceName& n)
{
    return n.isNumber ? "#" + std::to_string(n.number) : resourceNameText(n);
}

// One manifest line per entry: an exact-language lookup, and a lookup in any language for
// resources stored in a single language.
Bytes manifestFor(const std::vector<ResourceEntry>& entries)
{
    std::string out;
    for (const ResourceEntry& e : entries) {
        char line[256];
        std::snprintf(line, sizeof line, "x %s %s %u %lu %lx\n", checkerName(e.type).c_str(),
                      checkerName(e.name).c_str(), e.language,
                      static_cast<unsigned long>(e.data.size()), fnv1a(e.data));
        out += line;
        int languages = 0;
        for (const ResourceEntry& other : entries)
            languages += other.type == e.type && other.name == e.name;
        if (languages == 1)
            out += "a" + std::string(line + 1);
    }
    return text(out);
}

DWORD runProgram(const std::string& path)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string command = "\"" + path + "\"";
    if (!CreateProcessA(path.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return 0xDEAD;
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 0xDEAD;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

// Writes entries plus their manifest into exe, saves it as path and runs it.
DWORD writeAndRun(const Bytes& exe, std::vector<ResourceEntry> entries, const std::string& path,
                  Bytes& out)
{
    putResource(entries, ResourceName::fromText("CHECK"), ResourceName::fromNumber(1),
                manifestFor(entries));
    std::string error;
    EXPECT_TRUE(writeResources(exe, entries, out, error)) << error;
    EXPECT_TRUE(writeFileAtomically(path, out, error)) << error;
    return runProgram(path);
}

TEST(PeResourcesUnderWine, RewrittenCheckersFindEveryEntry)
{
    for (const char* fixture :
         {ZIBEL_CHECKER_EXE, ZIBEL_BARE_EXE, ZIBEL_STRIPPED_EXE, ZIBEL_BARE_STRIPPED_EXE}) {
        SCOPED_TRACE(fixture);
        Bytes exe;
        std::string error;
        ASSERT_TRUE(readWholeFile(fixture, exe, error)) << error;
        std::vector<ResourceEntry> entries;
        ASSERT_TRUE(readResources(exe.data(), exe.size(), entries, error)) << error;

        const ResourceName img = ResourceName::fromText("IMG");
        const ResourceName patch = ResourceName::fromText("PATCH");
        putResource(entries, patch, ResourceName::fromNumber(104), Bytes(30000, 0x3C));
        putResource(entries, patch, ResourceName::fromNumber(105), text("codes\r\n"));
        for (unsigned short j = 1; j <= 40; ++j)
            putResource(entries, img, ResourceName::fromNumber(400 + j),
                        Bytes(j * 37, static_cast<unsigned char>(j)));
        putResource(entries, ResourceName::fromNumber(kResourceTypeRawData),
                    ResourceName::fromNumber(10401), text("\x89PNG\r\n\x1a\n"));
        putResource(entries, ResourceName::fromNumber(kResourceTypeRawData),
                    ResourceName::fromText("NAMED_ONE"), 0x40C, text("French"));
        putResource(entries, ResourceName::fromNumber(kResourceTypeRawData),
                    ResourceName::fromText("NAMED_ONE"), 0x409, text("English"));
        putResource(entries, img, ResourceName::fromNumber(499), {});

        Bytes first;
        const std::string path1 = "rewritten-once.exe";
        EXPECT_EQ(writeAndRun(exe, entries, path1, first), 0u);

        // Again over the rewritten file, with a smaller set: the old section is replaced.
        removeResourceType(entries, img);
        putResource(entries, patch, ResourceName::fromNumber(104), text("short"));
        Bytes second;
        const std::string path2 = "rewritten-twice.exe";
        EXPECT_EQ(writeAndRun(first, entries, path2, second), 0u);
        EXPECT_LT(second.size(), first.size());
        DeleteFileA(path1.c_str());
        DeleteFileA(path2.c_str());
    }
}

TEST(PeResourcesUnderWine, ACheckerCatchesAWrongEntry)
{
    // The check itself must be able to fail: a manifest line for bytes that are not there.
    Bytes exe;
    std::string error;
    ASSERT_TRUE(readWholeFile(ZIBEL_CHECKER_EXE, exe, error)) << error;
    std::vector<ResourceEntry> entries;
    ASSERT_TRUE(readResources(exe.data(), exe.size(), entries, error)) << error;
    std::vector<ResourceEntry> claimed = {{ResourceName::fromText("PATCH"),
                                           ResourceName::fromNumber(104), 0,
                                           text("not what is stored")}};
    putResource(entries, ResourceName::fromText("CHECK"), ResourceName::fromNumber(1),
                manifestFor(claimed));
    Bytes out;
    ASSERT_TRUE(writeResources(exe, entries, out, error)) << error;
    ASSERT_TRUE(writeFileAtomically("wrong-entry.exe", out, error)) << error;
    EXPECT_EQ(runProgram("wrong-entry.exe"), 101u);
    DeleteFileA("wrong-entry.exe");
}

// Windows moves an image whose base address is taken and applies its base relocations; the
// rewritten library has its .reloc behind the new resources. The library is linked for the base
// this test program already holds, and exports a pointer to itself that holds its own address
// only if every relocation was applied where it belongs.
TEST(PeResourcesUnderWine, MovedRelocationsApplyWhenALibraryLoadsElsewhere)
{
    Bytes dll;
    std::string error;
    ASSERT_TRUE(readWholeFile(ZIBEL_CHECKER_LIBRARY, dll, error)) << error;
    std::vector<ResourceEntry> entries;
    ASSERT_TRUE(readResources(dll.data(), dll.size(), entries, error)) << error;
    const Bytes patch(40000, 0x3C);
    putResource(entries, ResourceName::fromText("PATCH"), ResourceName::fromNumber(104), patch);
    Bytes out;
    ASSERT_TRUE(writeResources(dll, entries, out, error)) << error;
    const std::string path = "rewritten-library.dll";
    ASSERT_TRUE(writeFileAtomically(path, out, error)) << error;

    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_TRUE(module) << "LoadLibrary failed: " << GetLastError();
    const std::size_t optionalHeader = out[0x3C] + (out[0x3D] << 8) + 24;
    std::uint64_t linkedBase = 0;
    for (int i = 7; i >= 0; --i)
        linkedBase = linkedBase << 8 | out[optionalHeader + 24 + i];
    EXPECT_NE(reinterpret_cast<std::uintptr_t>(module), linkedBase)
        << "loaded where it was linked for, so nothing was relocated";
    void* const* self = reinterpret_cast<void* const*>(GetProcAddress(module, "checkerSelf"));
    ASSERT_TRUE(self) << "no checkerSelf export";
    EXPECT_EQ(*self, self) << "the base relocations were not applied";

    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(104), "PATCH");
    ASSERT_TRUE(found);
    ASSERT_EQ(SizeofResource(module, found), patch.size());
    const unsigned char* bytes =
        static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
    EXPECT_TRUE(bytes && Bytes(bytes, bytes + patch.size()) == patch);
    FreeLibrary(module);
    DeleteFileA(path.c_str());
}

}  // namespace
