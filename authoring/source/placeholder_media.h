// Media files the tool draws itself, for the starter quizzes of `zibel new`: small pictures,
// tones and silent films that any player can show, with no file to ship.
#pragma once

#include <functional>
#include <vector>

struct Rgb {
    unsigned char r, g, b;
};

// The colour of each pixel, given its column and row counted from the top left.
using PixelShade = std::function<Rgb(int x, int y)>;

// A 24-bit uncompressed BMP file.
std::vector<unsigned char> bmpPicture(int width, int height, const PixelShade& shade);

// A 16-bit mono WAV file holding a sine tone, faded in and out so that it does not click.
std::vector<unsigned char> wavTone(double frequency, int milliseconds);

// An uncompressed AVI film (24-bit frames, no sound): frame k is drawn by frameShade(k).
std::vector<unsigned char> aviFilm(int width, int height, int frames, int framesPerSecond,
                                   const std::function<PixelShade(int frame)>& frameShade);
