// The build's check that the player can show a picture file, decoding it whole: BMP, JPEG and GIF
// with stb_image (the player hands them to the system's decoder, which the tool cannot call),
// PNG with the player's own decoder. The tool's copy of stb_image stays in the tool; the player
// never links it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PictureCheck {
    std::string problem;  // "" when the player can show the picture, else why it cannot
    unsigned width = 0;   // the picture's size in pixels, when it could be read
    unsigned height = 0;
};

PictureCheck checkPicture(const std::vector<unsigned char>& bytes);

// Test seam: the check refuses to decode a picture of more than 4 x width x height bytes beyond
// this (256 MiB unless set). The fuzz target lowers it, since a larger picture only takes longer
// through the same decoding.
void setPictureDecodeLimit(std::uint64_t bytes);
