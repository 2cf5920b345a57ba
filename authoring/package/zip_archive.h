// Zip archives: a quiz source travels as one .zip of quiz.toml and its media files (the studio),
// and a SCORM package is one (zibel scorm).
// The reader takes stored and deflated entries (inflated by the player's own inflate,
// media/inflate.h) and refuses, before unpacking anything, archives that claim more entries or
// more unpacked bytes than a quiz can need and names that would climb out of the archive's folder.
// The writer stores its entries uncompressed: pictures and clips are compressed already.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ZipFile {
    std::string name;  // UTF-8 (from code page 437 where an archiver wrote that), '/' between
                       // folders, never absolute and never with ".."
    std::vector<unsigned char> bytes;
};

enum ZipResult {
    kZipOk = 0,
    kZipNotArchive = 1,       // no end-of-archive record: not a zip file, or cut off
    kZipDamaged = 2,          // a record or an entry's data lies outside the file or is malformed
    kZipTooManyEntries = 3,   // more than kZipMaxEntries
    kZipTooLarge = 4,         // the entries claim more than kZipMaxUnpackedBytes in all
    kZipUnsafePath = 5,       // an absolute name, or one with a ".." folder
    kZipEncrypted = 6,        // an entry needs a password
    kZipUnsupported = 7,      // a compression method other than stored or deflate
};

// A quiz has at most 96 questions of three media files each; an archive of far more entries, or of
// more unpacked bytes than any quiz, is refused before anything is unpacked.
constexpr std::size_t kZipMaxEntries = 10000;
constexpr std::uint64_t kZipMaxUnpackedBytes = std::uint64_t{512} << 20;

// A short English description of a result, for tools and test failure messages.
const char* zipResultText(ZipResult result);

// Reads every file of the archive data[0, size) (folders are left out). On failure files is empty
// and *entry, when given, names the entry at fault ("" when the fault is the archive's own).
ZipResult readZip(const unsigned char* data, std::size_t size, std::vector<ZipFile>& files,
                  std::string* entry);

// The archive of files, each stored uncompressed, with UTF-8 names. False (out empty) when the
// archive would pass the zip format's 65535 entries or 4 GB.
bool writeZip(const std::vector<ZipFile>& files, std::vector<unsigned char>& out);

// The CRC-32 of a zip entry (or a PNG chunk).
std::uint32_t zipCrc32(const unsigned char* data, std::size_t size);
