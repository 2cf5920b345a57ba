#pragma once
// The pictures the PNG benchmarks decode, made in their setup: real photographs scaled to
// 2000 x 1500 (and 260 x 260) and written with libpng, and photo-like synthetic scenes.
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct BenchPicture {
    std::string name;
    bool photo;      // made from a real photograph
    bool photoGoal;  // one of the photograph rows held to the libspng goal as well
    Bytes png;
};

// Where the photographs are read from: Debian's mate-backgrounds package.
constexpr const char* kPhotoDir = "/usr/share/backgrounds/mate/nature";
constexpr const char* kPhotoFiles[] = {"LadyBird.jpg", "Garden.jpg"};

// Every picture whose name holds `only` (all when null), photographs first. Photographs that
// cannot be read are left out, with a note on stderr naming the package to install.
std::vector<BenchPicture> makeBenchPictures(const char* only = nullptr);
