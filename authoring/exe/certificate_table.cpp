// Reading and removing the certificate table of a signed image.
#include "authoring/exe/certificate_table.h"

#include <algorithm>
#include <cstdint>

#include "authoring/exe/pe_image.h"

using namespace pe;

namespace {

// WIN_CERTIFICATE: revision 2.0, holding PKCS#7 SignedData.
constexpr std::uint16_t kCertificateRevision = 0x0200;
constexpr std::uint16_t kCertificateTypePkcs7 = 0x0002;

}  // namespace

bool readSignature(const unsigned char* exe, std::size_t size, PeSignature& signature,
                   std::string& error)
{
    // Clears whatever an earlier call left in the caller's object.
    signature = PeSignature{};
    PeLayout layout;
    if (!parseLayout(exe, size, layout, error))
        return false;
    signature.checksumOffset = layout.optionalHeader + kOptCheckSum;
    signature.directoryOffset = layout.securityDirectory;
    // Without a directory entry there can be no table: the image is unsigned, which is a success.
    if (layout.securityDirectory == 0)
        return true;
    const std::uint32_t offset = get32(exe + layout.securityDirectory);
    const std::uint32_t length = get32(exe + layout.securityDirectory + 4);
    if (offset == 0 && length == 0)
        return true;
    signature.present = true;
    signature.tableOffset = offset;
    signature.tableSize = length;
    // A faulty table is told in problem with a result of true, since false is kept for bytes that
    // are not an image. The minimum of 8 covers the entry header that is read below.
    if (!fits(size, offset, length) || length < 8) {
        signature.problem = "its certificate table lies outside the file";
        return true;
    }
    // The headers as they lie, whatever SizeOfHeaders claims, then every section's data.
    std::uint64_t imageEnd =
        std::max<std::uint64_t>(layout.sizeOfHeaders,
                                layout.sectionTable +
                                    std::uint64_t{kSectionHeaderSize} * layout.sections.size());
    // Sections without data in the file are passed over. The sum is made in 64 bits because two
    // 32-bit values can exceed 32 bits together.
    for (const Section& s : layout.sections)
        if (s.rawSize != 0)
            imageEnd = std::max<std::uint64_t>(imageEnd, std::uint64_t{s.rawPointer} + s.rawSize);
    if (offset < imageEnd) {
        signature.problem = "its certificate table overlaps the program's sections";
        return true;
    }
    // Set before the entry itself is examined, so dropSignature can also remove a table whose
    // entry is malformed.
    signature.afterSections = true;
    const unsigned char* entry = exe + offset;
    // This length includes the entry's own 8 header bytes: length, revision and type.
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
    // Up to seven bytes of padding are allowed after the table. A table at 1000 of size 20 ends at
    // 1020, rounded up to 1024: a file of 1020 to 1024 bytes is accepted, one of 1025 refused.
    if (!signature.afterSections || end > exe.size() || alignUp(end, 8) < exe.size()) {
        out.clear();
        error = "its certificate table is not at the end of the file, so it cannot be removed";
        return false;
    }
    out.resize(signature.tableOffset);
    // The order matters: the table is cut and the directory entry cleared first, so that the
    // checksum is computed over the bytes as they will be written.
    std::fill(&out[signature.directoryOffset], &out[signature.directoryOffset] + 8, 0);
    put32(&out[signature.checksumOffset], peChecksum(out, signature.checksumOffset));
    return true;
}
