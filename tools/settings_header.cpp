// Build-time generator of zibel_settings.h: the package key and the built-in block (link and footer
// texts, compressed and enciphered) that the player and the authoring tool share.
//
// usage: settings_header KEY_FILE LINK_FILE FOOTER_FILE OUTPUT_HEADER
// Each input file holds one setting as UTF-8, without a line end. It runs on the build machine, also
// in the cross build, and fails the build with a message naming the setting that is wrong.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/base/cp1252.h"
#include "authoring/package/lzw_encoder.h"
#include "content/cipher.h"
#include "content/lzw.h"
#include "content/package_format.h"

namespace {

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "zibel settings: %s\n", message.c_str());
    std::exit(1);
}

std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(std::string("cannot read ") + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The setting as code page 1252, checked for what the player can store and show.
std::string setting(const char* name, const char* path, std::size_t minLength,
                    std::size_t maxLength, bool separatorAllowed)
{
    const std::string utf8 = readFile(path);
    std::string text;
    std::string error;
    if (!utf8ToCp1252(utf8, &text, &error))
        fail(std::string(name) + " \"" + utf8 + "\": " + error);
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20)
            fail(std::string(name) + " \"" + utf8 + "\" holds a control character");
        if (static_cast<unsigned char>(c) == kFieldSeparator && !separatorAllowed)
            fail(std::string(name) + " \"" + utf8 + "\" holds '" +
                 static_cast<char>(kFieldSeparator) + "', which separates the texts of a quiz");
    }
    if (text.size() < minLength || text.size() > maxLength) {
        char have[160];
        if (minLength == maxLength)
            std::snprintf(have, sizeof have, " must be %zu characters of code page 1252, has %zu",
                          maxLength, text.size());
        else
            std::snprintf(have, sizeof have, " must be at most %zu characters, has %zu", maxLength,
                          text.size());
        fail(std::string(name) + " \"" + utf8 + "\"" + have);
    }
    return text;
}

std::string byteList(const unsigned char* bytes, std::size_t size)
{
    std::string out;
    char item[8];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(item, sizeof item, "0x%02x,", bytes[i]);
        out += (i % 12 == 0) ? "\n    " : " ";
        out += item;
    }
    return out;
}

// A C++ string literal; bytes outside printable ASCII are three-digit octal escapes, which never
// swallow the character after them.
std::string literal(const std::string& text)
{
    std::string out = "\"";
    char escape[8];
    for (char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F || c == '"' || c == '\\' || c == '?') {
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool expandsTo(const std::vector<unsigned char>& block, const std::string& content)
{
    unsigned char* out = nullptr;
    int outLength = 0;
    const int r = decodeLzw(block.data(), static_cast<int>(block.size()), &out, &outLength);
    const bool same = r == kLzwOk && outLength == static_cast<int>(content.size()) &&
                      std::memcmp(out, content.data(), content.size()) == 0;
    std::free(out);
    return same;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: settings_header KEY_FILE LINK_FILE FOOTER_FILE OUTPUT_HEADER\n");
        return 2;
    }
    const std::string key =
        setting("ZIBEL_PACKAGE_KEY", argv[1], kPackageKeyLength, kPackageKeyLength, true);
    const std::string link = setting("ZIBEL_LINK_TEXT", argv[2], 0, kMaxLinkTextLength, false);
    const std::string footer =
        setting("ZIBEL_FOOTER_TEXT", argv[3], 0, kMaxFooterTextLength, false);
    const unsigned char* keyBytes = reinterpret_cast<const unsigned char*>(key.data());

    // The two leading decoded bytes are never read, so they are free to vary until the enciphered
    // block no longer expands as it stands: the player must need the key to read it, and must not
    // mistake it for a plain block.
    std::vector<unsigned char> block;
    int endPosition = -1;
    for (unsigned lead = 0; lead < 0x10000 && endPosition < 0; ++lead) {
        std::string content;
        content += static_cast<char>(lead & 0xFF);
        content += static_cast<char>(lead >> 8);
        content +=
            link + static_cast<char>(kFieldSeparator) + footer + static_cast<char>(kFieldSeparator);
        std::vector<unsigned char> plain =
            encodeLzw(reinterpret_cast<const unsigned char*>(content.data()), content.size());
        // Bits after the end code are ignored. The padding is not left zero, so that the
        // enciphered block does not end in the bare key.
        for (std::size_t i = plain.size(); i < kBuiltInBlockMinSize; ++i)
            plain.push_back(static_cast<unsigned char>(i * 167 + 59));
        if (!expandsTo(plain, content))
            fail("the encoded built-in block does not expand back to its texts");
        std::vector<unsigned char> enciphered = plain;
        const int end = decipherBlock(enciphered.data(), static_cast<int>(enciphered.size()),
                                      keyBytes, kPackageKeyLength, 0);
        if (lzwExpands(enciphered.data(), static_cast<int>(enciphered.size())))
            continue;
        std::vector<unsigned char> check = enciphered;
        decipherBlock(check.data(), static_cast<int>(check.size()), keyBytes, kPackageKeyLength, 0);
        if (check != plain)
            fail("deciphering the built-in block does not give it back");
        block = enciphered;
        endPosition = end;
    }
    if (endPosition < 0)
        fail("no enciphered built-in block that needs the key was found for these settings");

    std::ostringstream h;
    h << "// Generated at build time from the settings ZIBEL_PACKAGE_KEY, ZIBEL_LINK_TEXT and\n"
         "// ZIBEL_FOOTER_TEXT (cmake/settings.cmake) by tools/settings_header.cpp. Do not edit.\n"
         "#pragma once\n\n"
         "#include \"content/package_format.h\"\n\n"
         "// The cipher key of quiz packages, kPackageKeyLength bytes of code page 1252.\n"
      << "inline constexpr unsigned char kPackageKey[kPackageKeyLength + 1] = {"
      << byteList(keyBytes, key.size()) << "\n    0x00,\n};\n"
      << "inline constexpr char kPackageKeyText[] = " << literal(key) << ";\n\n"
      << "// The header link and the footer text, code page 1252, as the built-in block holds them.\n"
      << "inline constexpr char kLinkTextSetting[] = " << literal(link) << ";\n"
      << "inline constexpr char kFooterTextSetting[] = " << literal(footer) << ";\n\n"
      << "// The built-in block: two unread bytes, then linkText|footerText|, compressed and then\n"
         "// enciphered from key position 0. It does not expand without deciphering.\n"
      << "inline constexpr int kBuiltInBlockSize = " << block.size() << ";\n"
      << "inline constexpr unsigned char kBuiltInBlock[kBuiltInBlockSize] = {"
      << byteList(block.data(), block.size()) << "\n};\n\n"
      << "// The key position where deciphering the built-in block ends: the player deciphers an\n"
         "// enciphered quiz package from here, so packages are enciphered from here too.\n"
      << "inline constexpr int kPackageKeyPosition = " << endPosition << ";\n";

    const std::string header = h.str();
    const std::string temporary = std::string(argv[4]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << header;
        if (!out.flush())
            fail(std::string("cannot write ") + temporary);
    }
    if (std::rename(temporary.c_str(), argv[4]) != 0)
        fail(std::string("cannot write ") + argv[4]);
    return 0;
}
