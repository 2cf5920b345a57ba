/*
 * Reads who signed an executable and checks that the file still matches the digest in its
 * signature. inspectSignature walks the PKCS#7 data with small DER readers that hand out views
 * instead of copies, finds the signer's certificate by issuer and serial number, then hashes the
 * file with the SHA-256 code here and compares. The walk depends on order: taking an element moves
 * its parent's view on to the next one, so the calls must follow the order of the fields. What
 * goes wrong is told in the report's problem text.
 */
#include "authoring/exe/authenticode.h"

#include <cstdint>
#include <cstring>

namespace {

// ---- SHA-256 (FIPS 180-4) ----

std::uint32_t rotr(std::uint32_t x, int n)
{
    // n must lie between 1 and 31: with 0 the left shift would be by 32, which is undefined for a
    // 32-bit value.
    return (x >> n) | (x << (32 - n));
}

const std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Mixes one block of 64 bytes into state. The state carries over from call to call, so the blocks
// must come in the order of the message.
void compress(std::uint32_t state[8], const unsigned char* block)
{
    std::uint32_t w[64];
    // The words are big-endian whatever the machine: the bytes 01 02 03 04 give 0x01020304.
    // Widening to uint32_t before the shift keeps a high first byte from overflowing an int.
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
               std::uint32_t{block[4 * i + 2]} << 8 | block[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        // These sums, like those of the rounds below, are meant to wrap modulo 2^32, which
        // unsigned arithmetic guarantees.
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4],
                  f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t t1 =
            h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const std::uint32_t t2 =
            (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // Shifted from h down to a, so that each variable is copied before it is overwritten. t1
        // and t2 are computed first because they need the old values.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::uint32_t add[8] = {a, b, c, d, e, f, g, h};
    // Added to the old state, not stored over it: this is what chains one block to the next.
    for (int i = 0; i < 8; ++i)
        state[i] += add[i];
}

// ---- DER, as far as a PKCS#7 SignedData needs ----

struct Der {
    // A view of bytes owned elsewhere. Here they belong to the signature's pkcs7 buffer, which
    // must outlive the views into it.
    const unsigned char* p = nullptr;
    std::size_t n = 0;
    bool empty() const { return n == 0; }
    bool operator==(const Der& o) const { return n == o.n && std::memcmp(p, o.p, n) == 0; }
};

// Takes the next element off `in`: its tag and its contents.
bool next(Der& in, unsigned char& tag, Der& contents)
{
    // On failure `in` stays as it was, because it moves on only at the very end.
    if (in.n < 2 || (in.p[0] & 0x1F) == 0x1F)  // multi-byte tags do not occur here
        return false;
    tag = in.p[0];
    std::size_t length = in.p[1], header = 2;
    // In the long form the low seven bits count the length bytes that follow: 82 01 F4 means two
    // of them, a length of 500 and a header of 4 bytes. A count of zero is the indefinite form,
    // which DER does not allow.
    if (length & 0x80) {
        const std::size_t bytes = length & 0x7F;
        if (bytes == 0 || bytes > 4 || in.n < 2 + bytes)
            return false;
        length = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            length = length << 8 | in.p[2 + i];
        header += bytes;
    }
    // header is at most in.n by now, so the subtraction cannot wrap. Comparing against what is
    // left also avoids overflow in a sum of header and length.
    if (length > in.n - header)
        return false;
    contents = {in.p + header, length};
    in.p += header + length;
    in.n -= header + length;
    return true;
}

// The next element, which must carry `tag`.
bool expect(Der& in, unsigned char tag, Der& contents)
{
    // An element with the wrong tag is still taken off `in`, so a caller cannot try again with
    // another tag. Where a field is optional, next is called and its tag looked at.
    unsigned char got = 0;
    return next(in, got, contents) && got == tag;
}

constexpr unsigned char kSequence = 0x30, kSet = 0x31, kOid = 0x06, kInteger = 0x02, kOctets = 0x04,
                        kContext0 = 0xA0, kContext1 = 0xA1;

bool isOid(const Der& oid, const std::vector<unsigned char>& bytes)
{
    return oid.n == bytes.size() && std::memcmp(oid.p, bytes.data(), oid.n) == 0;
}

const std::vector<unsigned char> kSignedDataOid = {0x2A, 0x86, 0x48, 0x86, 0xF7,
                                                   0x0D, 0x01, 0x07, 0x02};
const std::vector<unsigned char> kSha256Oid = {0x60, 0x86, 0x48, 0x01, 0x65,
                                               0x03, 0x04, 0x02, 0x01};

void appendUtf8(std::string& out, std::uint32_t c)
{
    // Writes at most three bytes, which is enough up to 0xFFFF, the largest value the callers here
    // pass. 0xE9 becomes C3 A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A directory string as UTF-8: UTF8String kept, BMPString from UTF-16, the others byte by byte.
std::string directoryString(unsigned char tag, const Der& text)
{
    std::string out;
    if (tag == 0x0C)
        return std::string(reinterpret_cast<const char*>(text.p), text.n);
    if (tag == 0x1E) {
        // Two bytes make one unit, high byte first; an odd byte at the end is ignored.
        for (std::size_t i = 0; i + 1 < text.n; i += 2)
            appendUtf8(out, std::uint32_t{text.p[i]} << 8 | text.p[i + 1]);
        return out;
    }
    // Each byte is taken as the code point of the same number, so plain ASCII comes out unchanged.
    for (std::size_t i = 0; i < text.n; ++i)
        appendUtf8(out, text.p[i]);
    return out;
}

// "CN=..., O=..., C=..." from a Name, in the order it gives them.
std::string nameText(Der name)
{
    // Maps the last byte of an attribute's identifier to its label. Attributes that are not listed
    // are left out of the text.
    static const struct {
        unsigned char last;
        const char* label;
    } kLabels[] = {{3, "CN"}, {6, "C"}, {7, "L"}, {8, "ST"}, {10, "O"}, {11, "OU"}};
    std::string out;
    Der set;
    // name is the function's own copy, so moving through it leaves the certificate's view whole.
    // The loop ends at the end of the data or at the first element that is not a set.
    while (expect(name, kSet, set)) {
        Der pair, oid, value;
        unsigned char tag = 0;
        while (expect(set, kSequence, pair)) {
            // Gives up on the rest of this set alone; the outer loop goes on with the next one.
            if (!expect(pair, kOid, oid) || !next(pair, tag, value))
                break;
            // 2.5.4.x, the attribute types of X.520.
            if (oid.n != 3 || oid.p[0] != 0x55 || oid.p[1] != 0x04)
                continue;
            for (const auto& l : kLabels)
                if (oid.p[2] == l.last)
                    out += (out.empty() ? "" : ", ") + std::string(l.label) + "=" +
                           directoryString(tag, value);
        }
    }
    return out;
}

// The issuer and serial number are kept as raw contents, to be compared byte for byte with those
// the signer gives. The subject is decoded only for a match.
struct Certificate {
    Der issuer, serial, subject;
};

// From a Certificate's contents: tbsCertificate, then the signature algorithm and value.
bool readCertificate(Der certificate, Certificate& c)
{
    Der tbs, item;
    if (!expect(certificate, kSequence, tbs))
        return false;
    // The version is optional, so the first element is read from a copy. If it is the version, tbs
    // moves past it; otherwise tbs stays put and the serial number is read from the start.
    Der peek = tbs;
    unsigned char tag = 0;
    if (!next(peek, tag, item))
        return false;
    if (tag == kContext0)  // the version
        tbs = peek;
    // Read merely to step over them: the issuer and subject can be reached only by taking the
    // fields in order.
    Der algorithm, validity;
    return expect(tbs, kInteger, c.serial) && expect(tbs, kSequence, algorithm) &&
           expect(tbs, kSequence, c.issuer) && expect(tbs, kSequence, validity) &&
           expect(tbs, kSequence, c.subject);
}

}  // namespace

std::vector<unsigned char> sha256(const std::vector<unsigned char>& bytes)
{
    std::uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // The bytes that fill whole blocks: of 130 bytes, 128 are hashed here and 2 go to the tail.
    std::size_t whole = bytes.size() / 64 * 64;
    for (std::size_t i = 0; i < whole; i += 64)
        compress(state, &bytes[i]);
    unsigned char tail[128] = {};
    const std::size_t rest = bytes.size() - whole;
    // When nothing is left over, bytes[whole] would lie past the end of the vector.
    if (rest)
        std::memcpy(tail, &bytes[whole], rest);
    tail[rest] = 0x80;
    // The tail needs 9 bytes beyond the rest: the 0x80 marker and the 8 bytes of the length. A
    // rest of 55 just fits one block, while 56 needs two. The bytes between stay zero from the
    // initialisation.
    const std::size_t tailSize = rest + 9 <= 64 ? 64 : 128;
    const std::uint64_t bits = std::uint64_t{bytes.size()} * 8;
    // The length of the message in bits, big-endian, in the last eight bytes of the tail.
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    for (std::size_t i = 0; i < tailSize; i += 64)
        compress(state, tail + i);
    std::vector<unsigned char> digest(32);
    // The state words are written high byte first: byte 5 of the digest is state[1] shifted right
    // by 16.
    for (int i = 0; i < 32; ++i)
        digest[i] = static_cast<unsigned char>(state[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

SignatureReport inspectSignature(const std::vector<unsigned char>& exe,
                                 const PeSignature& signature)
{
    SignatureReport report;
    if (!signature.problem.empty()) {
        report.problem = signature.problem;
        return report;
    }
    const char* damaged = "its PKCS#7 signed data cannot be read";
    Der all{signature.pkcs7.data(), signature.pkcs7.size()};
    Der contentInfo, oid, explicitData, signedData, version, algorithms, encapsulated;
    // The chain stops at the first field that does not fit. When it succeeds, signedData has been
    // moved to whatever follows the signed content, which is where the certificates are looked for
    // below.
    if (!expect(all, kSequence, contentInfo) || !expect(contentInfo, kOid, oid) ||
        !isOid(oid, kSignedDataOid) || !expect(contentInfo, kContext0, explicitData) ||
        !expect(explicitData, kSequence, signedData) || !expect(signedData, kInteger, version) ||
        !expect(signedData, kSet, algorithms) || !expect(signedData, kSequence, encapsulated)) {
        report.problem = damaged;
        return report;
    }
    // The signed content: SpcIndirectDataContent, whose DigestInfo is the file's digest.
    Der contentType, explicitContent, indirect, attribute, digestInfo, algorithm, algorithmOid,
        digest;
    // attribute is read only to get past it to digestInfo, which holds the algorithm and then the
    // digest.
    if (!expect(encapsulated, kOid, contentType) ||
        !expect(encapsulated, kContext0, explicitContent) ||
        !expect(explicitContent, kSequence, indirect) || !expect(indirect, kSequence, attribute) ||
        !expect(indirect, kSequence, digestInfo) || !expect(digestInfo, kSequence, algorithm) ||
        !expect(algorithm, kOid, algorithmOid) || !expect(digestInfo, kOctets, digest)) {
        report.problem = damaged;
        return report;
    }
    // The certificates, then the signer, named by its certificate's issuer and serial number.
    std::vector<Certificate> certificates;
    Der item;
    unsigned char tag = 0;
    if (!next(signedData, tag, item)) {
        report.problem = damaged;
        return report;
    }
    // This field is optional. A certificate that cannot be read is skipped, which matters only if
    // it turns out to be the signer's.
    if (tag == kContext0) {
        Der certificate;
        while (expect(item, kSequence, certificate)) {
            Certificate c;
            if (readCertificate(certificate, c))
                certificates.push_back(c);
        }
        if (!next(signedData, tag, item)) {
            report.problem = damaged;
            return report;
        }
    }
    // Another optional field, stepped over unread. Afterwards tag and item must describe the set
    // of signers, of which the first is used.
    if (tag == kContext1 && !next(signedData, tag, item)) {
        report.problem = damaged;
        return report;
    }
    Der signerInfo, signerVersion, issuerAndSerial, issuer, serial;
    if (tag != kSet || !expect(item, kSequence, signerInfo) ||
        !expect(signerInfo, kInteger, signerVersion) ||
        !expect(signerInfo, kSequence, issuerAndSerial) ||
        !expect(issuerAndSerial, kSequence, issuer) || !expect(issuerAndSerial, kInteger, serial)) {
        report.problem = damaged;
        return report;
    }
    // The signer is set before the digest is compared, so a file changed after signing is still
    // reported with the name of who signed it.
    for (const Certificate& c : certificates)
        if (c.issuer == issuer && c.serial == serial)
            report.signer = nameText(c.subject);
    if (report.signer.empty()) {
        report.problem = "the signer's certificate is not in the signature";
        return report;
    }

    // The digest covers the file but its checksum, the security directory entry and the table.
    if (!isOid(algorithmOid, kSha256Oid)) {
        report.problem = "its digest is not SHA-256, which this tool does not check";
        return report;
    }
    // The ranges below are cut at these offsets, so they must be in order and inside the file;
    // otherwise the iterators would run backwards or past the end.
    const std::size_t c = signature.checksumOffset, d = signature.directoryOffset,
                      t = signature.tableOffset;
    if (!(c + 4 <= d && d + 8 <= t && t <= exe.size())) {
        report.problem = damaged;
        return report;
    }
    // Three pieces are joined, leaving out what signing itself alters. With c = 216, d = 280 and t
    // = 1024, the bytes 0 to 215, 220 to 279 and 288 to 1023 are hashed.
    std::vector<unsigned char> covered(exe.begin(), exe.begin() + c);
    covered.insert(covered.end(), exe.begin() + c + 4, exe.begin() + d);
    covered.insert(covered.end(), exe.begin() + d + 8, exe.begin() + t);
    const std::vector<unsigned char> actual = sha256(covered);
    // The lengths are compared first, so that memcmp stays inside both digests.
    if (digest.n != actual.size() || std::memcmp(digest.p, actual.data(), digest.n) != 0)
        report.problem = "the file was changed after it was signed (its digest differs)";
    return report;
}
