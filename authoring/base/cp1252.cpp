/*
 * Converts text both ways between UTF-8 and code page 1252. On the way to 1252, each loop turn
 * decodes one sequence, maps its code point to a byte and adds it to a local string, which reaches
 * the caller only once the whole text has passed. On the way back, each byte becomes a code point
 * that is written as one to three bytes. Both directions use the table kCp1252High for bytes 0x80
 * to 0x9F, where 0 marks a byte without a character.
 */
#include "authoring/base/cp1252.h"

#include <cstdio>

#include "content/cp1252_high.h"

namespace {

int cp1252Byte(unsigned long codePoint)
{
    // Outside 0x80 to 0x9F the byte equals the code point: U+00E9 gives 0xE9.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == codePoint)
            return 0x80 + i;
    // C1 controls end here too, since they skip the direct range and match no table entry.
    return -1;
}

// Reads one UTF-8 sequence at s[i]; returns its length, or 0 when it is malformed (bad lead or
// continuation bytes, overlong forms, surrogates, values above U+10FFFF).
std::size_t readUtf8(const std::string& s, std::size_t i, unsigned long* codePoint)
{
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    std::size_t length;
    unsigned long value;
    unsigned long minimum;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so that a sequence cut off by the end of the text is malformed and
    // s[i + k] stays inside the string.
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 41 = 233,
        // U+00E9.
        value = (value << 6) | (c & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

}  // namespace

bool utf8ToCp1252(const std::string& utf8, std::string* out, std::string* error)
{
    std::string result;
    std::size_t index = 0;
    // i counts bytes and index counts characters, so the two drift apart after the first
    // multi-byte sequence.
    for (std::size_t i = 0; i < utf8.size(); ++index) {
        unsigned long codePoint = 0;
        const std::size_t length = readUtf8(utf8, i, &codePoint);
        char message[96];
        if (length == 0) {
            std::snprintf(message, sizeof message, "malformed UTF-8 at byte %zu", i);
            *error = message;
            return false;
        }
        const int byte = cp1252Byte(codePoint);
        if (byte < 0) {
            // The character itself, unless it is a control that would garble the message.
            const std::string shown =
                codePoint < 0xA0 ? std::string() : "'" + utf8.substr(i, length) + "' ";
            std::snprintf(message, sizeof message,
                          "U+%04lX (character %zu) is not in code page 1252", codePoint, index + 1);
            *error = "character " + shown + message;
            return false;
        }
        result += static_cast<char>(byte);
        i += length;
    }
    *out = result;
    return true;
}

std::string cp1252ToUtf8(const std::string& cp1252)
{
    std::string out;
    for (char ch : cp1252) {
        const unsigned char b = static_cast<unsigned char>(ch);
        unsigned long cp = b;
        if (b >= 0x80 && b <= 0x9F)
            cp = kCp1252High[b - 0x80] != 0 ? kCp1252High[b - 0x80] : 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Three bytes are enough, as no character of the code page lies above U+FFFF: byte
            // 0x80 is U+20AC and becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}
