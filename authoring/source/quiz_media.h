// The picture and clip files of a quiz: which formats the player can show, and how each is stored.
#pragma once

#include <string>
#include <vector>

enum PictureFormat {
    kPictureFormatUnknown,
    kPictureFormatBmp,
    kPictureFormatJpeg,
    kPictureFormatGif,
    kPictureFormatPng
};

// Recognises a picture by its first bytes.
PictureFormat pictureFormat(const std::vector<unsigned char>& bytes);

// "bmp", "jpg", "gif", "png"; "" for Unknown.
const char* pictureExtension(PictureFormat format);

// Swaps the two halves of every byte: how "IMG" pictures are stored. Its own inverse.
void exchangeNibbles(std::vector<unsigned char>& bytes);

// A picture file as a quiz stores it, in its executable and in its web page: PNG as it is, any
// other format with exchanged nibbles (*exchanged says which).
std::vector<unsigned char> storedPicture(std::vector<unsigned char> file, bool* exchanged);

// The file extension the player gives a clip from its first bytes (lower case here), so that an
// extracted clip gets the name its format wants.
std::string clipExtension(const std::vector<unsigned char>& clip);

// "" for a clip in one of the formats the player knows (WAV, MP3, MIDI, MPEG, WMV, AVI), else why
// it may not play.
std::string clipProblem(const std::vector<unsigned char>& clip);
