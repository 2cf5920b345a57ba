/*
 * Takes a packed LZW stream apart into its codes and packs them again with reset codes after the
 * first one. The reader follows the width changes as it goes and records each code's width, so the
 * writer can repeat every code at its own width without knowing the dictionary. Nothing is
 * expanded here.
 */
#include "authoring/package/lzw_stream.h"

#include <cstdint>

namespace {

constexpr unsigned kEndCode = 256;
constexpr unsigned kWidenCode = 257;
constexpr unsigned kResetCode = 258;
constexpr int kFirstWidth = 9;
constexpr int kMaxWidth = 32;

struct Code {
    std::uint32_t value;
    int width;
};

// Codes are packed from the most significant bit of each byte down.
class BitReader {
public:
    BitReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    bool read(int width, std::uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < width; ++i) {
            // Running out of bits in the middle of a code also ends here, so a cut-off stream
            // counts as unreadable.
            if (bit_ == bytes_.size() * 8)
                return false;
            const unsigned b = (bytes_[bit_ / 8] >> (7 - bit_ % 8)) & 1u;
            value = (value << 1) | b;
            ++bit_;
        }
        return true;
    }

private:
    const std::vector<unsigned char>& bytes_;
    std::size_t bit_ = 0;
};

class BitWriter {
public:
    void write(std::uint32_t value, int width)
    {
        for (int i = width - 1; i >= 0; --i) {
            // Each new byte starts as zero, so the unused low bits of the last byte are the zero
            // padding.
            if (bit_ % 8 == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1u)
                bytes_.back() |= static_cast<unsigned char>(0x80u >> (bit_ % 8));
            ++bit_;
        }
    }
    std::vector<unsigned char> take() { return std::move(bytes_); }

private:
    std::vector<unsigned char> bytes_;
    std::size_t bit_ = 0;
};

// The stream's codes up to and including the end code, each with the width it was read at.
bool readCodes(const std::vector<unsigned char>& stream, std::vector<Code>& codes)
{
    BitReader in(stream);
    int width = kFirstWidth;
    std::uint32_t value;
    if (!in.read(width, value))
        return false;
    codes.push_back({value, width});
    for (;;) {
        // Each 257 widens by one bit without limit, and a code of more than 32 bits would not fit
        // in value.
        if (width > kMaxWidth || !in.read(width, value))
            return false;
        codes.push_back({value, width});
        if (value == kEndCode)
            return true;
        // The new width holds from the next code on; the control code itself is stored with the
        // width it was read at.
        if (value == kWidenCode)
            ++width;
        else if (value == kResetCode)
            width = kFirstWidth;
    }
}

}  // namespace

std::vector<unsigned char> insertResetCodes(const std::vector<unsigned char>& stream, int count)
{
    std::vector<Code> codes;
    if (count <= 0 || !readCodes(stream, codes))
        return stream;
    BitWriter out;
    out.write(codes[0].value, codes[0].width);
    for (int i = 0; i < count; ++i)
        out.write(kResetCode, kFirstWidth);
    // Anything after the end code is dropped and the padding made anew. A literal and the end code
    // take 18 bits, so 3 bytes; one reset makes that 27 bits, so 4 bytes.
    for (std::size_t i = 1; i < codes.size(); ++i)
        out.write(codes[i].value, codes[i].width);
    return out.take();
}
