// Builds LZW streams code by code for the decoder tests, most significant bit first.
#pragma once

#include <cstdint>
#include <vector>

class StreamBuilder {
public:
    StreamBuilder& code(std::uint64_t value, int width = 9)
    {
        for (int bit = width - 1; bit >= 0; --bit)
            pushBit((value >> bit) & 1);
        return *this;
    }
    // The stream so far, its last byte padded with zero bits.
    std::vector<unsigned char> bytes() const { return bytes_; }

private:
    void pushBit(unsigned bit)
    {
        if (bitCount_ % 8 == 0)
            bytes_.push_back(0);
        if (bit)
            bytes_.back() |= static_cast<unsigned char>(0x80 >> (bitCount_ % 8));
        ++bitCount_;
    }
    std::vector<unsigned char> bytes_;
    std::uint64_t bitCount_ = 0;
};
