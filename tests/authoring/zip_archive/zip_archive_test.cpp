// Zip archives: what the writer stores reads back whole; a deflated archive from another archiver
// reads through the player's inflate; and every archive that would climb out of its folder, claim
// more than a quiz needs, or lie about its data is refused with its own result, cut at any length.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "authoring/package/zip_archive.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes fixture(const char* name)
{
    Bytes bytes;
    const std::string path = std::string(ZIBEL_ZIP_FIXTURES) + "/" + name;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return bytes;
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes archive(const std::vector<ZipFile>& files)
{
    Bytes out;
    EXPECT_TRUE(writeZip(files, out));
    return out;
}

void put16(Bytes& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

void put32(Bytes& b, std::size_t at, unsigned long v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, (v >> 16) & 0xFFFF);
}

// Where the first central directory record of a written archive starts.
std::size_t centralRecord(const Bytes& zip)
{
    const std::size_t end = zip.size() - 22;
    return zip[end + 16] | zip[end + 17] << 8 | zip[end + 18] << 16 | zip[end + 19] << 24;
}

ZipResult read(const Bytes& zip, std::vector<ZipFile>* files = nullptr, std::string* entry = nullptr)
{
    std::vector<ZipFile> own;
    return readZip(zip.data(), zip.size(), files != nullptr ? *files : own, entry);
}

TEST(Zip, WrittenFilesReadBackWhole)
{
    const std::vector<ZipFile> files = {
        {"quiz.toml", bytesOf("title = \"Capitales\"\n")},
        {"images/ch\xC3\xA2teau.png", Bytes{0x89, 'P', 'N', 'G', 0, 0xFF}},
        {"vide.txt", {}},
    };
    std::vector<ZipFile> back;
    ASSERT_EQ(read(archive(files), &back), kZipOk);
    ASSERT_EQ(back.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(back[i].name, files[i].name);
        EXPECT_EQ(back[i].bytes, files[i].bytes) << files[i].name;
    }
    // The same files make the same archive, whenever they are written.
    EXPECT_EQ(archive(files), archive(files));
}

TEST(Zip, DeflatedEntriesOfAnotherArchiverInflate)
{
    // Written by Python's zipfile: a folder entry, a deflated text, an empty and a stored entry.
    std::vector<ZipFile> files;
    ASSERT_EQ(read(fixture("deflated.zip"), &files), kZipOk);
    ASSERT_EQ(files.size(), 3u);
    std::string expected;
    for (int i = 0; i < 40; ++i)
        expected += "title = \"Capitales\"\n";
    EXPECT_EQ(files[0].name, "quiz/quiz.toml");
    EXPECT_EQ(files[0].bytes, bytesOf(expected));
    EXPECT_EQ(files[1].name, "quiz/vide.txt");
    EXPECT_TRUE(files[1].bytes.empty());
    EXPECT_EQ(files[2].name, "quiz/\xC3\xA9.txt");
    EXPECT_EQ(files[2].bytes, (Bytes{0, 1, 2}));
}

TEST(Zip, NamesWithoutTheUtf8MarkReadAsCodePage437UnlessTheyAreUtf8)
{
    const struct {
        const char* stored;  // the name's bytes, the UTF-8 mark cleared
        const char* read;
    } cases[] = {
        {"\x82t\x82.png", "\xC3\xA9t\xC3\xA9.png"},        // "été" from an older Windows archiver
        {"ch\xC3\xA2teau.png", "ch\xC3\xA2teau.png"},      // UTF-8 all the same
        {"plain.png", "plain.png"},
    };
    for (const auto& c : cases) {
        Bytes zip = archive({{c.stored, bytesOf("x")}});
        put16(zip, centralRecord(zip) + 8, 0);
        std::vector<ZipFile> files;
        ASSERT_EQ(read(zip, &files), kZipOk) << c.read;
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].name, c.read);
    }
}

TEST(Zip, NamesThatLeaveTheFolderAreRefused)
{
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"../quiz.toml", false},     {"images/../../x.png", false}, {"/etc/passwd", false},
        {"C:/quiz.toml", false},     {"a\\..\\..\\b", false},       {"..", false},
        {"images/..", false},        {"..quiz.toml", true},         {"images/a..b.png", true},
        {"images\\photo.png", true},
    };
    for (const auto& c : cases) {
        std::string entry;
        const ZipResult result = read(archive({{c.name, bytesOf("x")}}), nullptr, &entry);
        EXPECT_EQ(result, c.safe ? kZipOk : kZipUnsafePath) << c.name;
        if (!c.safe) {
            EXPECT_EQ(entry, c.name);
        }
    }
}

TEST(Zip, EntriesThatCannotBeReadAreRefusedByKind)
{
    const Bytes good = archive({{"quiz.toml", bytesOf("title = \"x\"\n")}});
    const std::size_t central = centralRecord(good);
    const struct {
        const char* what;
        std::size_t at;  // from the central record
        int bytes;
        unsigned long value;
        ZipResult want;
    } cases[] = {
        {"password", 8, 2, 1, kZipEncrypted},
        {"bzip2", 10, 2, 12, kZipUnsupported},
        {"wrong CRC", 16, 4, 0x12345678, kZipDamaged},
        {"stored sizes that differ", 24, 4, 13, kZipDamaged},
        {"a claimed 600 MB", 24, 4, 600ul << 20, kZipTooLarge},
        {"a Zip64 size", 24, 4, 0xFFFFFFFFul, kZipTooLarge},
        {"data past the end", 20, 4, 1000, kZipDamaged},
        {"a local header elsewhere", 42, 4, 3, kZipDamaged},
        {"a name past the directory", 28, 2, 400, kZipDamaged},
    };
    for (const auto& c : cases) {
        Bytes zip = good;
        if (c.bytes == 2)
            put16(zip, central + c.at, static_cast<unsigned>(c.value));
        else
            put32(zip, central + c.at, c.value);
        EXPECT_EQ(read(zip), c.want) << c.what;
    }
}

TEST(Zip, ClaimsBeyondAQuizAreRefusedBeforeUnpacking)
{
    // 100,000 entries, as a Zip64 archive must say them, in records that claim them without
    // holding them.
    Bytes zip(56 + 20 + 22, 0);
    put32(zip, 0, 0x06064b50);
    put32(zip, 24, 100000);
    put32(zip, 32, 100000);
    put32(zip, 40, 100000 * 46);
    put32(zip, 56, 0x07064b50);
    put32(zip, 64, 0);
    put32(zip, 76, 0x06054b50);
    put16(zip, 86, 0xFFFF);
    put32(zip, 88, 0xFFFFFFFF);
    put32(zip, 92, 0xFFFFFFFF);
    EXPECT_EQ(read(zip), kZipTooManyEntries);

    // Entries that claim 512 MB and more in all, each of them small enough alone.
    std::vector<ZipFile> files(3, ZipFile{"", bytesOf("x")});
    files[0].name = "a";
    files[1].name = "b";
    files[2].name = "c";
    Bytes big = archive(files);
    std::size_t at = centralRecord(big);
    for (int i = 0; i < 3; ++i) {
        put16(big, at + 10, 8);  // deflate, which may well unpack 300 KB into 200 MB
        put32(big, at + 20, 300000);
        put32(big, at + 24, 200ul << 20);
        at += 46 + 1;
    }
    std::string entry;
    EXPECT_EQ(read(big, nullptr, &entry), kZipTooLarge);
    EXPECT_EQ(entry, "c");
}

TEST(Zip, EveryCutOfAnArchiveIsRefused)
{
    const Bytes whole = fixture("deflated.zip");
    ASSERT_FALSE(whole.empty());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(read(cut), kZipOk) << size;
    }
    const Bytes notZip = bytesOf("MZ this is an executable, not an archive");
    EXPECT_EQ(read(notZip), kZipNotArchive);
}

}  // namespace
