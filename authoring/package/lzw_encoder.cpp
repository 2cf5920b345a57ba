#include "authoring/package/lzw_encoder.h"

#include <cstdint>

#include "content/lzw.h"

// The encoder keeps the decoder's dictionary in step with it. The decoder adds one entry for every
// ordinary code after the first: the string it held plus the first byte of the new code's string.
// That is exactly the entry a classic LZW encoder adds when it sends a code (the string sent plus
// the byte that broke the match), one code earlier; so the encoder's entry n is the decoder's
// entry n as long as both reset at the same point.
//
// Reset: the decoder keeps its current string across 258 and adds an entry with the next ordinary
// code. So the encoder sends the code of the current match, then 258 when the entry about to be
// added would be entry 4095 and forgets every string (the decoder can no longer name them). The
// pending entry becomes entry 259 on both sides.
//
// String lengths: a match is never extended beyond kLzwMaxStringBytes - 1 bytes, so every string
// the decoder outputs and every entry it builds stays within kLzwMaxStringBytes.

namespace {

constexpr unsigned kEndCode = 256;
constexpr unsigned kGrowCode = 257;
constexpr unsigned kResetCode = 258;
constexpr int kStartWidth = 9;

class BitWriter {
public:
    explicit BitWriter(std::vector<unsigned char>& out) : out_(out) {}

    void put(unsigned code, int width)
    {
        pending_ = pending_ << width | code;
        pendingBits_ += width;
        while (pendingBits_ >= 8) {
            pendingBits_ -= 8;
            out_.push_back(static_cast<unsigned char>(pending_ >> pendingBits_));
        }
        pending_ &= (std::uint64_t{1} << pendingBits_) - 1;
    }

    void flush()
    {
        if (pendingBits_ > 0)
            out_.push_back(static_cast<unsigned char>(pending_ << (8 - pendingBits_)));
        pendingBits_ = 0;
        pending_ = 0;
    }

private:
    std::vector<unsigned char>& out_;
    std::uint64_t pending_ = 0;
    int pendingBits_ = 0;
};

class Encoder {
public:
    explicit Encoder(std::vector<unsigned char>& out) : writer_(out) { forgetStrings(); }

    void run(const unsigned char* data, std::size_t size)
    {
        unsigned match = data[0];
        int matchLength = 1;
        for (std::size_t i = 1; i < size; ++i) {
            unsigned byte = data[i];
            unsigned extended = matchLength < kLzwMaxStringBytes - 1 ? find(match, byte) : 0;
            if (extended != 0) {
                match = extended;
                ++matchLength;
                continue;
            }
            sendCode(match);
            bool wasReset = nextFree_ == kLzwLastCode;
            if (wasReset)
                reset();
            // After a reset, a code above 255 names a forgotten string and will soon name another, so
            // the entry the decoder adds from it is left unused (it is still counted).
            if (!wasReset || match < 256)
                add(match, byte, nextFree_);
            ++nextFree_;
            match = byte;
            matchLength = 1;
        }
        sendCode(match);
        writer_.put(kEndCode, width_);
        writer_.flush();
    }

private:
    // The dictionary as a trie: the strings one byte longer than string c are firstChild_[c] and
    // its chain of nextSibling_; lastByte_ is the byte each adds. 0 ends a chain (no string is
    // ever a child of another under code 0).
    unsigned find(unsigned code, unsigned byte) const
    {
        for (unsigned c = firstChild_[code]; c != 0; c = nextSibling_[c])
            if (lastByte_[c] == byte)
                return c;
        return 0;
    }

    void add(unsigned prefix, unsigned byte, unsigned code)
    {
        lastByte_[code] = static_cast<unsigned char>(byte);
        firstChild_[code] = 0;
        nextSibling_[code] = firstChild_[prefix];
        firstChild_[prefix] = static_cast<std::uint16_t>(code);
    }

    void forgetStrings()
    {
        for (auto& c : firstChild_)
            c = 0;
    }

    void sendCode(unsigned code)
    {
        while (code >> width_ != 0) {
            writer_.put(kGrowCode, width_);
            ++width_;
        }
        writer_.put(code, width_);
    }

    void reset()
    {
        writer_.put(kResetCode, width_);
        forgetStrings();
        nextFree_ = kLzwFirstFreeCode;
        width_ = kStartWidth;
    }

    BitWriter writer_;
    std::uint16_t firstChild_[kLzwLastCode + 1];
    std::uint16_t nextSibling_[kLzwLastCode + 1];
    unsigned char lastByte_[kLzwLastCode + 1];
    unsigned nextFree_ = kLzwFirstFreeCode;
    int width_ = kStartWidth;
};

}  // namespace

std::vector<unsigned char> encodeLzw(const unsigned char* data, std::size_t size)
{
    std::vector<unsigned char> out;
    if (!data || size == 0)
        return out;
    Encoder(out).run(data, size);
    return out;
}
