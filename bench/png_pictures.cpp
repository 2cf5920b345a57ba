// Making the benchmark's pictures. A photograph is read with stb_image, cropped to the picture's
// aspect about its centre, scaled by area averaging, and written with libpng (default filters
// unless a row names one). The derived kinds are made the way an author's tools would: alpha as
// a soft vignette, a palette by Floyd-Steinberg dithering to a 6 x 7 x 6 colour cube, grey 16
// from the luminance at full precision, grey 1-bit by dithering.

#include "bench/png_pictures.h"

#include <png.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// A picture of float samples in [0, 255], `channels` per pixel.
struct Image {
    uint32_t width = 0, height = 0;
    unsigned channels = 0;
    std::vector<float> v;
    float* at(uint32_t x, uint32_t y) { return &v[(size_t(y) * width + x) * channels]; }
};

// Area-averaging weights: output sample i covers input [lo + i * scale, lo + (i + 1) * scale).
struct Tap {
    uint32_t first;
    std::vector<float> w;
};
// Rounding can put the last end a hair past the input, which must not add a sample beyond it.
std::vector<Tap> taps(uint32_t outSize, uint32_t inSize, double lo, double scale)
{
    std::vector<Tap> out(outSize);
    for (uint32_t i = 0; i < outSize; ++i) {
        // Shrinking 5 samples to 2 gives scale 2.5: output 0 covers [0, 2.5) with weights 0.4,
        // 0.4, 0.2, and output 1 covers [2.5, 5) from first = 2 with 0.2, 0.4, 0.4. Sample 2 is
        // shared in proportion to the overlap.
        double a = lo + i * scale, b = std::min<double>(a + scale, inSize);
        Tap& t = out[i];
        t.first = uint32_t(a);
        for (uint32_t s = t.first; s < b; ++s) {
            double cover = std::min<double>(b, s + 1) - std::max<double>(a, s);
            t.w.push_back(float(cover / scale));
        }
    }
    return out;
}

// The centre crop of `src` with the aspect of width x height, scaled to that size.
Image scaled(const Image& src, uint32_t width, uint32_t height)
{
    double aspect = double(width) / height;
    double cropW = src.width, cropH = src.height;
    // Only the side that is too long is cut. A 3000 x 2000 source for 2000 x 1500 has 1.5 > 1.333,
    // so cropW becomes about 2666.7, the crop starts near x = 166.7 and each output column spans
    // about 1.333 input columns.
    if (cropW / cropH > aspect)
        cropW = cropH * aspect;
    else
        cropH = cropW / aspect;
    std::vector<Tap> tx = taps(width, src.width, (src.width - cropW) / 2, cropW / width);
    std::vector<Tap> ty = taps(height, src.height, (src.height - cropH) / 2, cropH / height);
    unsigned c = src.channels;
    // The averaging is separable, so it runs in two passes: across into `wide`, which keeps every
    // source row, then down into `out`. The taps of the two directions add up instead of
    // multiplying.
    Image wide{width, src.height, c, std::vector<float>(size_t(width) * src.height * c)};
    for (uint32_t y = 0; y < src.height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (unsigned k = 0; k < c; ++k) {
                float sum = 0;
                for (size_t i = 0; i < tx[x].w.size(); ++i)
                    sum += tx[x].w[i] * src.v[(size_t(y) * src.width + tx[x].first + i) * c + k];
                wide.v[(size_t(y) * width + x) * c + k] = sum;
            }
    Image out{width, height, c, std::vector<float>(size_t(width) * height * c)};
    // Whole weighted rows are added into `out`, which works because its samples start at zero.
    for (uint32_t y = 0; y < height; ++y)
        for (size_t i = 0; i < ty[y].w.size(); ++i) {
            const float* row = &wide.v[size_t(ty[y].first + i) * width * c];
            float w = ty[y].w[i];
            float* o = &out.v[size_t(y) * width * c];
            for (size_t j = 0; j < size_t(width) * c; ++j)
                o[j] += w * row[j];
        }
    return out;
}

bool readPhoto(const char* file, Image* out)
{
    std::string path = std::string(kPhotoDir) + "/" + file;
    int w, h, n;
    // Asking for 3 components makes stb_image convert grey or alpha files to RGB, so the buffer
    // holds w * h * 3 bytes whatever n reports. It must go back through stbi_image_free once
    // copied.
    stbi_uc* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!px)
        return false;
    *out = Image{uint32_t(w), uint32_t(h), 3, std::vector<float>(px, px + size_t(w) * h * 3)};
    stbi_image_free(px);
    return true;
}

// The limits are tested before the cast, which would otherwise wrap 256 to 0. In between, the
// value is rounded, so 254.6 becomes 255.
uint8_t clamp8(float v)
{
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : std::lround(v));
}

float luma(const float* rgb)
{
    return 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
}

struct Encoding {
    int colorType, bitDepth;
    bool interlaced;
    int filters;  // PNG_ALL_FILTERS is libpng's default choice
    int level;
};

// libpng delivers the file in pieces, so each is added at the end. The io pointer is the `file`
// vector that write() registers, which has to stay in place until png_write_end returns.
void appendToVector(png_structp p, png_bytep data, png_size_t n)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
    out->insert(out->end(), data, data + n);
}
// With a null flush callback libpng would use its own, which takes the io pointer for a FILE.
void flushNothing(png_structp) {}

// Writes rows already in the file's sample layout.
Bytes write(uint32_t width, uint32_t height, const Encoding& e, std::vector<Bytes>& rows,
            const std::vector<png_color>& palette = {})
{
    Bytes file;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    png_set_write_fn(p, &file, appendToVector, flushNothing);
    png_set_compression_level(p, e.level);
    // Left unset, the filter is libpng's choice by format: none for palettes and depths below 8
    // bits, a per-row pick among all filters otherwise. Passing PNG_ALL_FILTERS explicitly would
    // force that pick on palette pictures too.
    if (e.filters != PNG_ALL_FILTERS)
        png_set_filter(p, 0, e.filters);
    png_set_IHDR(p, info, width, height, e.bitDepth, e.colorType,
                 e.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(p, info, palette.data(), int(palette.size()));
    png_write_info(p, info);
    std::vector<png_bytep> pointers;
    for (Bytes& r : rows)
        pointers.push_back(r.data());
    // png_write_image makes the Adam7 passes itself, so interlaced rows are prepared like any
    // others. Each row must hold a full line, with 16-bit samples high byte first and 1-bit pixels
    // packed from the high bit.
    png_write_image(p, pointers.data());
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return file;
}

Bytes writeRgb(const Image& img, const Encoding& e)
{
    std::vector<Bytes> rows(img.height, Bytes(size_t(img.width) * 3));
    for (uint32_t y = 0; y < img.height; ++y)
        for (size_t i = 0; i < size_t(img.width) * 3; ++i)
            rows[y][i] = clamp8(img.v[size_t(y) * img.width * 3 + i]);
    return write(img.width, img.height, e, rows);
}

// Alpha falls smoothly from opaque in the middle to nearly clear in the corners.
Bytes writeRgba(const Image& img)
{
    std::vector<Bytes> rows(img.height, Bytes(size_t(img.width) * 4));
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x) {
            const float* s = &img.v[(size_t(y) * img.width + x) * 3];
            uint8_t* d = &rows[y][size_t(x) * 4];
            double dx = (x + 0.5) / img.width - 0.5, dy = (y + 0.5) / img.height - 0.5;
            // r is 0 at the centre and 1 in the corners, which lie sqrt(0.5) away. The logistic
            // curve passes one half at r = 0.7: the centre gets about 0.9998, stored as 255, and a
            // corner about 0.027, stored as 7.
            double r = std::sqrt(dx * dx + dy * dy) / std::sqrt(0.5);
            double alpha = 1 / (1 + std::exp((r - 0.7) * 12));
            for (int k = 0; k < 3; ++k)
                d[k] = clamp8(s[k]);
            d[3] = clamp8(float(alpha * 255));
        }
    return write(img.width, img.height, {6, 8, false, PNG_ALL_FILTERS, 6}, rows);
}

// Floyd-Steinberg error diffusion of one channel-vector image onto a palette chosen by `nearest`.
template <class Nearest>
void diffuse(Image work, Nearest nearest, std::vector<Bytes>& rows)
{
    // `work` is a copy because the errors are added into it. `chosen` has room for three channels
    // and an index is stored in one byte, so callers must keep within both.
    unsigned c = work.channels;
    for (uint32_t y = 0; y < work.height; ++y)
        for (uint32_t x = 0; x < work.width; ++x) {
            float* px = work.at(x, y);
            float chosen[3] = {};
            unsigned index = nearest(px, chosen);
            rows[y][x] = uint8_t(index);
            for (unsigned k = 0; k < c; ++k) {
                float err = px[k] - chosen[k];
                // Only pixels not yet visited receive error, so ny needs no lower bound, and
                // shares that fall off the picture are dropped. Elsewhere they add up to the
                // whole: a grey 100 turned to 0 sends 43.75 right, 18.75 below left, 31.25 below
                // and 6.25 below right.
                auto add = [&](int dx, int dy, float f) {
                    int nx = int(x) + dx, ny = int(y) + dy;
                    if (nx >= 0 && nx < int(work.width) && ny < int(work.height))
                        work.at(uint32_t(nx), uint32_t(ny))[k] += err * f;
                };
                add(1, 0, 7 / 16.f);
                add(-1, 1, 3 / 16.f);
                add(0, 1, 5 / 16.f);
                add(1, 1, 1 / 16.f);
            }
        }
}

Bytes writePalette(const Image& img)
{
    // The 252 entries fit an 8-bit index. Blue runs fastest, then green, then red, and the index
    // formula below depends on this nesting.
    std::vector<png_color> palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back({uint8_t(r * 51), uint8_t(g * 255 / 6), uint8_t(b * 51)});
    std::vector<Bytes> rows(img.height, Bytes(img.width));
    diffuse(
        img,
        [](const float* px, float* chosen) {
            // Diffused error can push a sample outside 0 to 255, hence the clamps. For (100, 130,
            // 60) the levels are 2, 3 and 1, giving index (2 * 7 + 3) * 6 + 1 = 103, whose colour
            // is (102, 127, 51).
            int r = std::clamp(int(std::lround(px[0] / 51)), 0, 5);
            int g = std::clamp(int(std::lround(px[1] * 6 / 255)), 0, 6);
            int b = std::clamp(int(std::lround(px[2] / 51)), 0, 5);
            chosen[0] = r * 51.f;
            // The same integer division as in the palette, so that the error is measured against
            // the colour really stored: level 3 is 127, not 127.5.
            chosen[1] = float(g * 255 / 6);
            chosen[2] = b * 51.f;
            return unsigned((r * 7 + g) * 6 + b);
        },
        rows);
    return write(img.width, img.height, {3, 8, false, PNG_ALL_FILTERS, 6}, rows, palette);
}

Image luminance(const Image& img)
{
    Image grey{img.width, img.height, 1, std::vector<float>(size_t(img.width) * img.height)};
    for (size_t i = 0; i < grey.v.size(); ++i)
        grey.v[i] = luma(&img.v[i * 3]);
    return grey;
}

Bytes writeGrey16(const Image& img)
{
    Image grey = luminance(img);
    std::vector<Bytes> rows(img.height, Bytes(size_t(img.width) * 2));
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x) {
            // The factor 257 maps 255 exactly to 65535. A luminance of 100.5 gives 25828.5,
            // rounded to 25829 or 0x64E5, and PNG wants the high byte first: 0x64, then 0xE5.
            float v = grey.v[size_t(y) * img.width + x] * 257;
            uint16_t s = uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : std::lround(v));
            rows[y][2 * x] = uint8_t(s >> 8);
            rows[y][2 * x + 1] = uint8_t(s);
        }
    return write(img.width, img.height, {0, 16, false, PNG_ALL_FILTERS, 6}, rows);
}

Bytes writeGrey1(const Image& img)
{
    std::vector<Bytes> bits(img.height, Bytes(img.width));
    diffuse(
        luminance(img),
        [](const float* px, float* chosen) {
            unsigned on = px[0] >= 127.5f;
            chosen[0] = on ? 255.f : 0.f;
            return on;
        },
        bits);
    // Rounding up gives 13 pixels 2 bytes. The leftmost pixel takes the high bit, so x = 10 lands
    // in byte 1 shifted by 5. The rows start at zero because the bits are ORed in.
    std::vector<Bytes> rows(img.height, Bytes((img.width + 7) / 8));
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x)
            rows[y][x / 8] |= uint8_t(bits[y][x] << (7 - x % 8));
    return write(img.width, img.height, {0, 1, false, PNG_ALL_FILTERS, 6}, rows);
}

bool wanted(const std::string& name, const char* only)
{
    return !only || name.find(only) != std::string::npos;
}

void addPhoto(const char* file, const char* only, std::vector<BenchPicture>& out)
{
    Image src;
    if (!readPhoto(file, &src)) {
        std::fprintf(stderr,
                     "png benchmark: %s/%s cannot be read; install Debian's mate-backgrounds "
                     "(apt-get install mate-backgrounds) for the photograph rows\n",
                     kPhotoDir, file);
        return;
    }
    // The name up to its first dot, so LadyBird.jpg gives "LadyBird"; each entry of kPhotoFiles
    // must contain a dot.
    std::string base = std::string(file, std::strchr(file, '.'));
    Image big;
    auto add = [&](const char* kind, bool goal, auto make) {
        std::string name = base + " " + kind;
        if (wanted(name, only))
            out.push_back({name, true, goal, make()});
    };
    // Scaling waits for the first wanted kind, and `big` then serves the later ones. The lambdas
    // hold `big` and `src` by reference, which is sound because `add` runs them before addPhoto
    // returns; `e` is copied since the argument is a temporary.
    auto rgb = [&](const Encoding& e) {
        return [&big, &src, e] {
            if (big.v.empty())
                big = scaled(src, 2000, 1500);
            return writeRgb(big, e);
        };
    };
    auto from = [&](Bytes (*write)(const Image&)) {
        return [&big, &src, write] {
            if (big.v.empty())
                big = scaled(src, 2000, 1500);
            return write(big);
        };
    };
    add("RGB, level 6", true, rgb({2, 8, false, PNG_ALL_FILTERS, 6}));
    add("RGB, level 9", true, rgb({2, 8, false, PNG_ALL_FILTERS, 9}));
    add("RGB, every row Paeth", true, rgb({2, 8, false, PNG_FILTER_PAETH, 6}));
    add("RGBA, soft alpha", true, from(writeRgba));
    add("palette 8, dithered", true, from(writePalette));
    add("grey 16", false, from(writeGrey16));
    add("RGB, Adam7", false, rgb({2, 8, true, PNG_ALL_FILTERS, 6}));
    add("RGB, 260 x 260", false, [&] {
        return writeRgb(scaled(src, 260, 260), {2, 8, false, PNG_ALL_FILTERS, 6});
    });
    add("grey 1-bit, dithered", false, from(writeGrey1));
}

// --- Synthetic scenes --------------------------------------------------------------------------

// Smooth shading with hard-edged blocks and sensor-like noise.
uint8_t scene(uint32_t x, uint32_t y, int channel, std::mt19937& noise)
{
    // The divisors are fixed, so a smaller picture shows the top left part of the same scene, not
    // a shrunken one.
    double fx = x / 2000.0, fy = y / 1500.0;
    double v = 120 + 60 * std::sin(6.0 * fx + channel) * std::cos(4.0 * fy - channel) +
               40 * std::sin(25.0 * (fx + fy) + channel * 0.7);
    // Blocks are 160 x 120 pixels; the one at x = 480, y = 480 has 3 + 4 = 7 and is lit. The
    // shading reaches 220, so the extra 50 can pass 255 and needs the clamp below.
    if (((x / 160) + (y / 120)) % 7 == 0)
        v += 50;
    v += int(noise() % 9) - 4;
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

Bytes synthetic(uint32_t width, uint32_t height, const Encoding& e)
{
    // Each picture restarts the generator from the same seed, so its noise does not depend on
    // which pictures were made or filtered out before it.
    std::mt19937 noise(1);
    unsigned channels = e.colorType == 2 ? 3 : e.colorType == 6 ? 4 : 1;
    unsigned bytesPerSample = e.bitDepth == 16 ? 2 : 1;
    std::vector<Bytes> rows(height, Bytes(size_t(width) * channels * bytesPerSample));
    std::vector<png_color> palette;
    if (e.colorType == 3)
        for (int i = 0; i < 256; ++i)
            palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) & 255)});
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* px = rows[y].data() + size_t(x) * channels * bytesPerSample;
            if (e.colorType == 3) {
                // Five high bits of one pattern are joined with the top three of another: 181 and
                // 200 give 176 | 6 = 182.
                px[0] =
                    uint8_t(scene(x, y, 0, noise) & 0xF8) | uint8_t((scene(x, y, 1, noise) >> 5));
            } else if (e.bitDepth == 16) {
                uint16_t v = uint16_t(scene(x, y, 0, noise) << 8 | (noise() & 0xFF));
                px[0] = uint8_t(v >> 8);
                px[1] = uint8_t(v);
            } else {
                for (unsigned c = 0; c < channels; ++c)
                    px[c] = c == 3 ? uint8_t(255 - (x + y) % 256) : scene(x, y, int(c), noise);
            }
        }
    return write(width, height, e, rows, palette);
}

}  // namespace

std::vector<BenchPicture> makeBenchPictures(const char* only)
{
    std::vector<BenchPicture> out;
    for (const char* file : kPhotoFiles)
        addPhoto(file, only, out);
    auto add = [&](const char* kind, uint32_t w, uint32_t h, Encoding e) {
        std::string name = std::string("synthetic ") + kind;
        if (wanted(name, only))
            out.push_back({name, false, false, synthetic(w, h, e)});
    };
    add("RGB, level 6", 2000, 1500, {2, 8, false, PNG_ALL_FILTERS, 6});
    add("RGB, level 9", 2000, 1500, {2, 8, false, PNG_ALL_FILTERS, 9});
    add("RGB, every row Paeth", 2000, 1500, {2, 8, false, PNG_FILTER_PAETH, 6});
    add("RGBA", 2000, 1500, {6, 8, false, PNG_ALL_FILTERS, 6});
    add("palette 8", 2000, 1500, {3, 8, false, PNG_FILTER_NONE, 6});
    add("grey 16", 2000, 1500, {0, 16, false, PNG_ALL_FILTERS, 6});
    add("RGB, Adam7", 2000, 1500, {2, 8, true, PNG_ALL_FILTERS, 6});
    add("RGB, 260 x 260", 260, 260, {2, 8, false, PNG_ALL_FILTERS, 6});
    return out;
}
