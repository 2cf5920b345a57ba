#pragma once
// Helpers for the PNG decoder tests: decoding with our decoder to a DIB, decoding with libpng to
// the same pixels, and writing small PNG fixtures.
#include <cstdint>
#include <string>
#include <vector>

#include "media/png_decoder.h"

std::vector<uint8_t> readFile(const std::string& path);

// Our decoder from bytes to a filled DIB. stage says where it stopped: "load", "decode", "fill"
// or "" on success, with the error in error.
struct DibResult {
    std::string stage;
    unsigned error = 0;
    PngDibFormat format;
    std::vector<uint8_t> bits;
};
DibResult decodeToDib(const std::vector<uint8_t>& file);

// The colour the DIB shows at (x, y), looked up in the colour table for indexed formats, as
// blue, green, red, alpha (alpha 255 without an alpha channel).
uint32_t dibColour(const DibResult& dib, uint32_t x, uint32_t y);

// libpng's rendering of the same picture after the same conversions: 16-bit samples cut to their
// high bytes, grey levels and palettes expanded, grey alpha dropped, RGBA alpha kept, transparency
// and gamma chunks ignored. One BGRA word per pixel, rows top-down.
struct Reference {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
bool decodeWithLibpng(const std::vector<uint8_t>& file, Reference* out);

// Writes a PNG with libpng: rows hold samples packed as PNG stores them (no filter bytes).
struct PngPicture {
    uint32_t width, height;
    int colorType, bitDepth;
    bool interlaced = false;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<uint8_t> palette;  // RGB triples
    bool withText = false;
    bool withTransparency = false;
};
std::vector<uint8_t> encodePng(const PngPicture& picture);

// A PNG put together by hand: signature, the given IHDR fields, then the chunks as given, each
// {type, data}, with their CRCs, so that libpng reads it too. zlibOf compresses bytes.
struct RawChunk {
    std::string type;
    std::vector<uint8_t> data;
};
std::vector<uint8_t> ihdrData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                              uint8_t interlace = 0);
std::vector<uint8_t> buildPng(const std::vector<RawChunk>& chunks);
std::vector<uint8_t> zlibOf(const std::vector<uint8_t>& bytes);
