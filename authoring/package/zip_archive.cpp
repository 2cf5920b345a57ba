/*
 * Reads and writes zip archives held in memory. readZip finds the end record from the back of the
 * file, checks the central directory against the limits and collects it as Entry values, and only
 * then unpacks the data and compares each CRC. One Reader serves these steps and bounds their
 * number reads. A failure goes through fail, which empties the result. writeZip stores the files
 * uncompressed, putting local records in out while it gathers the directory that is appended
 * behind them.
 */
#include "authoring/package/zip_archive.h"

#include <array>

#include "media/inflate.h"

namespace {

// Signatures as little-endian numbers: 0x04034b50 stands in the file as the bytes 50 4B 03 04,
// which begin with "PK".
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint32_t kZip64EndLocator = 0x07064b50;
constexpr std::uint32_t kZip64EndRecord = 0x06064b50;
// The sizes cover the fixed part of each record; names, extra fields and comments come on top.
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64RecordSize = 56;
// The comment's length is a 16-bit field, which bounds how far back findEnd has to search.
constexpr std::size_t kMaxComment = 65535;
constexpr std::uint16_t kFlagEncrypted = 1;
constexpr std::uint16_t kFlagUtf8 = 1 << 11;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
// Deflate cannot expand one byte into more than 1032; a larger claim is no real entry.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// A bounds-checked little-endian view of the archive: every read outside the bytes sets bad and
// gives 0, so a record that lies partly outside the file reads as damaged, never past its end.
struct Reader {
    const unsigned char* data;
    std::size_t size;
    bool bad = false;

    std::uint64_t number(std::size_t at, int bytes)
    {
        // at is tested first so that size - at cannot wrap below zero, and the subtraction avoids
        // a sum at + bytes that could overflow.
        if (at > size || static_cast<std::size_t>(bytes) > size - at) {
            bad = true;
            return 0;
        }
        std::uint64_t v = 0;
        // Starts at the last byte, the most significant one: the bytes 50 4B give 0x4B50.
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | data[at + static_cast<std::size_t>(i)];
        return v;
    }
    std::uint16_t u16(std::size_t at) { return static_cast<std::uint16_t>(number(at, 2)); }
    std::uint32_t u32(std::size_t at) { return static_cast<std::uint32_t>(number(at, 4)); }
    std::uint64_t u64(std::size_t at) { return number(at, 8); }
    // Leaves bad alone, since the answer goes straight to the caller. The arguments are 64 bits
    // wide so that a Zip64 offset is tested before it is narrowed to size_t.
    bool fits(std::uint64_t at, std::uint64_t length) const
    {
        return at <= size && length <= size - at;
    }
};

struct ArchiveEnd {
    std::uint64_t entries = 0;
    std::uint64_t directoryOffset = 0;
    std::uint64_t directorySize = 0;
};

// The end-of-archive record is the last thing in the file, followed only by its comment; a Zip64
// archive (more than 65535 entries, or offsets past 4 GB) adds a record of its own before it.
ZipResult findEnd(Reader& r, ArchiveEnd& end)
{
    if (r.size < kEndRecordSize)
        return kZipNotArchive;
    // For a file of 100000 bytes the search runs from 99978 down to 34443. A file shorter than the
    // longest comment plus the record is searched down to 0.
    const std::size_t lowest = r.size - kEndRecordSize > kMaxComment
                                   ? r.size - kEndRecordSize - kMaxComment
                                   : 0;
    // The start is one too high because at-- lowers at before the body uses it. A file of 22 bytes
    // starts with at = 1 and tries offset 0 only.
    for (std::size_t at = r.size - kEndRecordSize + 1; at-- > lowest;) {
        // The signature alone could also occur inside a comment, so the record must reach exactly
        // to the end of the file with its own comment length. Extra bytes behind the archive
        // therefore make it kZipNotArchive.
        if (r.u32(at) != kEndRecord || at + kEndRecordSize + r.u16(at + 20) != r.size)
            continue;
        if (r.u16(at + 4) != 0 || r.u16(at + 6) != 0)
            return kZipUnsupported;  // an archive split over several disks
        end.entries = r.u16(at + 10);
        end.directorySize = r.u32(at + 12);
        end.directoryOffset = r.u32(at + 16);
        // The locator stands directly before the end record and holds the offset of the Zip64
        // record. Where it is present, the three 64-bit values replace the short ones, which may
        // hold only a marker.
        if (at >= kZip64LocatorSize && r.u32(at - kZip64LocatorSize) == kZip64EndLocator) {
            const std::uint64_t record = r.u64(at - kZip64LocatorSize + 8);
            if (!r.fits(record, kZip64RecordSize) || r.u32(static_cast<std::size_t>(record)) != kZip64EndRecord)
                return kZipDamaged;
            const std::size_t z = static_cast<std::size_t>(record);
            end.entries = r.u64(z + 32);
            end.directorySize = r.u64(z + 40);
            end.directoryOffset = r.u64(z + 48);
        }
        return r.bad ? kZipDamaged : kZipOk;
    }
    return kZipNotArchive;
}

// A name is kept when it stays inside the archive's folder: not absolute, no drive, no "..".
// Backslashes, which some Windows tools write, separate folders too.
bool safeName(std::string& name)
{
    // Changes the caller's string, so the name that is kept has forward slashes only and the
    // checks below need to look for one separator.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (name.empty() || name[0] == '/' || (name.size() >= 2 && name[1] == ':'))
        return false;
    std::size_t start = 0;
    // Compares whole parts between slashes: "a/../b" is refused at its second part, while "a..b"
    // passes. The last part sets slash to the size, so start becomes size + 1 and ends the loop.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos)
            slash = name.size();
        if (name.compare(start, slash - start, "..") == 0)
            return false;
        start = slash + 1;
    }
    // A zero byte would end the name early for code that takes it as a C string, so the name used
    // could differ from the one checked.
    return name.find('\0') == std::string::npos;
}

bool validUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the length of the character, 0 meaning that it
        // cannot begin one. The single byte 0x82, an accented e in code page 437, gives 0, so
        // readZip converts that name.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// Code page 437 from 0x80 on: what archivers without the UTF-8 flag (older Windows ones) write
// for accented names.
const std::uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

std::string cp437ToUtf8(const std::string& name)
{
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Byte 0x82 is entry 2 of the table, 0x00E9, and comes out as the two bytes C3 A9. The
        // table has no value above 0xFFFF, so three bytes are the longest case.
        const std::uint32_t u = c < 0x80 ? c : kCp437High[c - 0x80];
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | u >> 6);
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | u >> 12);
            out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// One piece of a raw deflate stream after the zlib header that inflateZlib expects.
struct RawDeflate {
    const unsigned char* data;
    std::size_t size;
    bool given = false;
};

// Hands over the whole stream at the first call and reports the end at the second; given keeps the
// two apart.
bool nextRawPiece(void* context, const std::uint8_t** data, std::size_t* size)
{
    RawDeflate* raw = static_cast<RawDeflate*>(context);
    if (raw->given)
        return false;
    raw->given = true;
    *data = raw->data;
    *size = raw->size;
    return true;
}

bool inflateRaw(const unsigned char* data, std::size_t size, std::vector<unsigned char>& out)
{
    // A zlib header (deflate, 32 KB window, check bits right) in front of the entry's raw stream.
    static const std::uint8_t kZlibHeader[] = {0x78, 0x01};
    // The two header bytes go in as the first piece and the entry's data follow through
    // nextRawPiece, so the stream is not copied. out must already have the unpacked size, as it is
    // not resized here.
    RawDeflate raw{data, size};
    const InflateSource source{kZlibHeader, sizeof kZlibHeader, nextRawPiece, &raw};
    return inflateZlib(source, out.data(), out.size()) == kInflateOk;
}

const std::array<std::uint32_t, 256>& crcTable()
{
    // Built at the first call and kept; C++ runs the initializer of a local static once, even when
    // several threads arrive together.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // Eight steps, one for each bit, with the CRC-32 polynomial in its bit-reversed form.
            // For n = 0x80 seven shifts lead to 1, and the eighth step gives 0xEDB88320.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void put16(std::vector<unsigned char>& out, std::uint32_t v)
{
    // Keeps the low 16 bits of v and drops the rest, so callers check the range beforehand.
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// What the second pass of readZip needs from a directory record. The sizes and the offset are 64
// bits wide so that sums and products with them do not overflow.
struct Entry {
    std::string name;
    std::uint16_t method;
    std::uint32_t crc;
    std::uint64_t packedSize;
    std::uint64_t size;
    std::uint64_t localOffset;
};

ZipResult fail(ZipResult result, const std::string& name, std::vector<ZipFile>& files,
               std::string* entry)
{
    // Files already unpacked are dropped, so a caller gets a whole archive or nothing. entry may
    // be null when the name is not wanted.
    files.clear();
    if (entry != nullptr)
        *entry = name;
    return result;
}

}  // namespace

const char* zipResultText(ZipResult result)
{
    // Without a default case, a compiler can warn when a listed result has no text; other values
    // fall through to "unknown".
    switch (result) {
    case kZipOk: return "read";
    case kZipNotArchive: return "not a zip archive, or one cut off";
    case kZipDamaged: return "a damaged zip archive";
    case kZipTooManyEntries: return "more entries than a quiz can need";
    case kZipTooLarge: return "more unpacked bytes than a quiz can need";
    case kZipUnsafePath: return "an entry whose name leaves the archive's folder";
    case kZipEncrypted: return "an entry that needs a password";
    case kZipUnsupported: return "an entry in a compression method other than stored or deflate";
    }
    return "unknown";
}

std::uint32_t zipCrc32(const unsigned char* data, std::size_t size)
{
    const std::array<std::uint32_t, 256>& table = crcTable();
    // CRC-32 starts with all bits set and inverts the result, so zero bytes at the start still
    // change it. Empty input gives 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

ZipResult readZip(const unsigned char* data, std::size_t size, std::vector<ZipFile>& files,
                  std::string* entry)
{
    files.clear();
    if (entry != nullptr)
        entry->clear();
    Reader r{data, size};
    ArchiveEnd end;
    if (const ZipResult found = findEnd(r, end); found != kZipOk)
        return fail(found, "", files, entry);
    // Every claim is checked against the limits before anything is allocated for it.
    if (end.entries > kZipMaxEntries)
        return fail(kZipTooManyEntries, "", files, entry);
    // The entry limit above keeps this product small. Each record takes at least 46 bytes, so a
    // directory of 100 bytes cannot hold three entries.
    if (!r.fits(end.directoryOffset, end.directorySize) ||
        end.directorySize < end.entries * kCentralHeaderSize)
        return fail(kZipDamaged, "", files, entry);

    // The central directory first: names, methods and sizes, all checked.
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(end.entries));
    // Adds up the claimed sizes of the entries, so many small ones cannot pass the limit together.
    // The sum is checked as it grows, before any data is unpacked.
    std::uint64_t unpacked = 0;
    std::size_t at = static_cast<std::size_t>(end.directoryOffset);
    const std::size_t directoryEnd = at + static_cast<std::size_t>(end.directorySize);
    for (std::uint64_t i = 0; i < end.entries; ++i) {
        if (!r.fits(at, kCentralHeaderSize) || at + kCentralHeaderSize > directoryEnd ||
            r.u32(at) != kCentralHeader)
            return fail(kZipDamaged, "", files, entry);
        const std::uint16_t flags = r.u16(at + 8);
        Entry e;
        e.method = r.u16(at + 10);
        e.crc = r.u32(at + 16);
        e.packedSize = r.u32(at + 20);
        e.size = r.u32(at + 24);
        const std::size_t nameLength = r.u16(at + 28);
        const std::size_t extraLength = r.u16(at + 30);
        const std::size_t commentLength = r.u16(at + 32);
        e.localOffset = r.u32(at + 42);
        // The three lengths are 16-bit fields, so the sum stays small. It is checked against the
        // file and the directory before the name is copied out.
        const std::size_t record = kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (!r.fits(at, record) || at + record > directoryEnd)
            return fail(kZipDamaged, "", files, entry);
        // A name is UTF-8 where the archiver says so or where it reads as UTF-8; else it is in
        // code page 437, as older archivers wrote accented names.
        e.name.assign(reinterpret_cast<const char*>(data + at + kCentralHeaderSize), nameLength);
        if ((flags & kFlagUtf8) == 0 && !validUtf8(e.name))
            e.name = cp437ToUtf8(e.name);
        at += record;
        // A folder gives no ZipFile; the files' names carry their folders. Both slashes are tried
        // because safeName has not yet turned the backslashes.
        if (!e.name.empty() && (e.name.back() == '/' || e.name.back() == '\\'))
            continue;  // a folder
        // safeName rewrites backslashes, so the message keeps the name as it was before that.
        const std::string shown = e.name;
        if (!safeName(e.name))
            return fail(kZipUnsafePath, shown, files, entry);
        if ((flags & kFlagEncrypted) != 0)
            return fail(kZipEncrypted, shown, files, entry);
        if (e.method != kMethodStored && e.method != kMethodDeflate)
            return fail(kZipUnsupported, shown, files, entry);
        // 0xFFFFFFFF means the size is in a Zip64 field: 4 GB or more, far past the limit.
        if (e.size == 0xFFFFFFFFu || e.packedSize == 0xFFFFFFFFu || e.localOffset == 0xFFFFFFFFu ||
            (unpacked += e.size) > kZipMaxUnpackedBytes)
            return fail(kZipTooLarge, shown, files, entry);
        // Stored data must have equal sizes, and a deflate claim must be reachable: 10 packed
        // bytes may claim at most 10 * 1032 + 1 = 10321. This comes before the buffer of that size
        // is allocated.
        if ((e.method == kMethodStored && e.size != e.packedSize) ||
            (e.method == kMethodDeflate && e.size > e.packedSize * kMaxDeflateRatio + 1))
            return fail(kZipDamaged, shown, files, entry);
        entries.push_back(std::move(e));
    }

    // Then each entry's data, behind its local header, whose own name and extra field lengths
    // may differ from the directory's.
    for (const Entry& e : entries) {
        const std::size_t local = static_cast<std::size_t>(e.localOffset);
        if (!r.fits(e.localOffset, kLocalHeaderSize) || r.u32(local) != kLocalHeader)
            return fail(kZipDamaged, e.name, files, entry);
        // Added up in 64 bits, since the offset may lie just under 4 GB. The two lengths can be
        // read because the fixed header was found to fit.
        const std::uint64_t start =
            e.localOffset + kLocalHeaderSize + r.u16(local + 26) + r.u16(local + 28);
        // The packed size is the directory's. An archive written as a stream can have zero sizes
        // in its local headers.
        if (!r.fits(start, e.packedSize))
            return fail(kZipDamaged, e.name, files, entry);
        ZipFile file;
        file.name = e.name;
        const unsigned char* packed = data + start;
        if (e.method == kMethodStored) {
            file.bytes.assign(packed, packed + e.packedSize);
        } else {
            // inflateRaw writes into the existing bytes, so the buffer takes its claimed size
            // first.
            file.bytes.resize(static_cast<std::size_t>(e.size));
            if (!inflateRaw(packed, static_cast<std::size_t>(e.packedSize), file.bytes))
                return fail(kZipDamaged, e.name, files, entry);
        }
        // The CRC covers the unpacked bytes, so one check serves both methods. It also finds a
        // stream that unpacks without an error but to other content.
        if (zipCrc32(file.bytes.data(), file.bytes.size()) != e.crc)
            return fail(kZipDamaged, e.name, files, entry);
        files.push_back(std::move(file));
    }
    return kZipOk;
}

// Names go in as given and are marked as UTF-8, so they must be UTF-8 already. For readZip to
// return them they must also be relative and not end in a slash. No files at all give a valid
// archive of 22 bytes.
bool writeZip(const std::vector<ZipFile>& files, std::vector<unsigned char>& out)
{
    out.clear();
    if (files.size() > 0xFFFF)
        return false;
    // Every entry dated 1980-01-01 00:00, so that the same files always make the same archive.
    constexpr std::uint32_t kTime = 0, kDate = (0 << 9) | (1 << 5) | 1;
    std::vector<unsigned char> directory;
    std::vector<std::uint32_t> crcs;
    for (const ZipFile& f : files) {
        // Taken before the local header is added, because the directory record has to point at
        // that header. The check below keeps sizes and offsets under 0xFFFFFFFF, the value that
        // readers take as a sign of Zip64 fields.
        const std::uint64_t offset = out.size();
        if (f.name.size() > 0xFFFF || f.bytes.size() >= 0xFFFFFFFFu ||
            offset + kLocalHeaderSize + f.name.size() + f.bytes.size() >= 0xFFFFFFFFu) {
            out.clear();
            return false;
        }
        const std::uint32_t crc = zipCrc32(f.bytes.data(), f.bytes.size());
        const auto size = static_cast<std::uint32_t>(f.bytes.size());
        const auto nameLength = static_cast<std::uint32_t>(f.name.size());
        put32(out, kLocalHeader);
        put16(out, 20);  // version needed: 2.0
        put16(out, kFlagUtf8);
        put16(out, kMethodStored);
        put16(out, kTime);
        put16(out, kDate);
        put32(out, crc);
        // Packed and unpacked size are the same number for stored data.
        put32(out, size);
        put32(out, size);
        put16(out, nameLength);
        put16(out, 0);
        out.insert(out.end(), f.name.begin(), f.name.end());
        out.insert(out.end(), f.bytes.begin(), f.bytes.end());

        // The directory record repeats the local values and adds the offset. It is kept apart
        // because the directory must follow the data of the last file.
        put32(directory, kCentralHeader);
        put16(directory, 20);  // made by: MS-DOS attributes, version 2.0
        put16(directory, 20);
        put16(directory, kFlagUtf8);
        put16(directory, kMethodStored);
        put16(directory, kTime);
        put16(directory, kDate);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, nameLength);
        put16(directory, 0);  // extra field
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, static_cast<std::uint32_t>(offset));
        directory.insert(directory.end(), f.name.begin(), f.name.end());
    }
    // Where the directory will begin, so it must be read before the directory is appended.
    const std::uint64_t directoryOffset = out.size();
    if (directoryOffset + directory.size() + kEndRecordSize >= 0xFFFFFFFFu) {
        out.clear();
        return false;
    }
    out.insert(out.end(), directory.begin(), directory.end());
    put32(out, kEndRecord);
    put16(out, 0);
    put16(out, 0);
    // The count appears twice, for this disk and for the whole archive, which are the same in a
    // single file.
    put16(out, static_cast<std::uint32_t>(files.size()));
    put16(out, static_cast<std::uint32_t>(files.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, static_cast<std::uint32_t>(directoryOffset));
    // No comment follows, so findEnd meets this record at its first try, 22 bytes before the end.
    put16(out, 0);
    return true;
}
