// Decode throughput of the player's PNG decoder against libpng, libspng and stb_image.
//
// Every decoder turns the same in-memory PNG into pixels. Throughput is counted in bytes of our
// DIB output per second for all of them, so the figures compare time per picture. The peers are
// given their fastest honest settings: chunk CRCs (and, for libpng, the Adler-32) not checked,
// as our decoder does not check them either; their outputs are as close to our DIB as each can
// give (BGR, 8-bit, palette indices where possible; stb_image always expands to RGB(A) 8-bit).
//
// The pictures are made in the setup with libpng's encoder at zlib level 6 (9 where named):
// a photo-like 2000 x 1500 RGB picture with libpng's own filter choice and with Paeth on every
// row, the same with alpha, a 256-colour palette version, a 16-bit grey version, an
// Adam7-interlaced RGB version, and a 260 x 260 picture, the size the player shows.

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>
#include <spng.h>
#include <stb/stb_image.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "media/inflate.h"
#include "media/png_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Picture {
    uint32_t width, height;
    int colorType, bitDepth;
    bool interlaced;
    int filters;  // PNG_ALL_FILTERS or one PNG_FILTER_*
    int level;
};

// A smooth scene with edges and sensor-like noise, so that it compresses like a photograph.
uint8_t scene(uint32_t x, uint32_t y, int channel, std::mt19937& noise)
{
    double fx = x / 2000.0, fy = y / 1500.0;
    double v = 120 + 60 * std::sin(6.0 * fx + channel) * std::cos(4.0 * fy - channel) +
               40 * std::sin(25.0 * (fx + fy) + channel * 0.7);
    if (((x / 160) + (y / 120)) % 7 == 0)
        v += 50;  // flat-ish blocks with hard edges
    v += int(noise() % 9) - 4;
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

void appendToVector(png_structp p, png_bytep data, png_size_t n)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
    out->insert(out->end(), data, data + n);
}
void flushNothing(png_structp) {}

Bytes encode(const Picture& pic)
{
    std::mt19937 noise(1);
    unsigned channels = pic.colorType == 2 ? 3 : pic.colorType == 6 ? 4 : 1;
    unsigned bytesPerSample = pic.bitDepth == 16 ? 2 : 1;
    std::vector<Bytes> rows(pic.height, Bytes(size_t(pic.width) * channels * bytesPerSample));
    std::vector<png_color> palette;
    if (pic.colorType == 3)
        for (int i = 0; i < 256; ++i)
            palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) & 255)});
    for (uint32_t y = 0; y < pic.height; ++y)
        for (uint32_t x = 0; x < pic.width; ++x) {
            uint8_t* px = rows[y].data() + size_t(x) * channels * bytesPerSample;
            if (pic.colorType == 3) {
                px[0] =
                    uint8_t(scene(x, y, 0, noise) & 0xF8) | uint8_t((scene(x, y, 1, noise) >> 5));
            } else if (pic.bitDepth == 16) {
                uint16_t v = uint16_t(scene(x, y, 0, noise) << 8 | (noise() & 0xFF));
                px[0] = uint8_t(v >> 8);
                px[1] = uint8_t(v);
            } else {
                for (unsigned c = 0; c < channels; ++c)
                    px[c] = c == 3 ? uint8_t(255 - (x + y) % 256) : scene(x, y, int(c), noise);
            }
        }
    Bytes file;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    png_set_write_fn(p, &file, appendToVector, flushNothing);
    png_set_compression_level(p, pic.level);
    png_set_filter(p, 0, pic.filters);
    png_set_IHDR(p, info, pic.width, pic.height, pic.bitDepth, pic.colorType,
                 pic.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(p, info, palette.data(), int(palette.size()));
    png_write_info(p, info);
    std::vector<png_bytep> pointers;
    for (Bytes& r : rows)
        pointers.push_back(r.data());
    png_write_image(p, pointers.data());
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return file;
}

const std::map<std::string, Picture>& pictures()
{
    static const std::map<std::string, Picture> list = {
        {"photo_rgb8", {2000, 1500, 2, 8, false, PNG_ALL_FILTERS, 6}},
        {"photo_rgb8_level9", {2000, 1500, 2, 8, false, PNG_ALL_FILTERS, 9}},
        {"photo_rgb8_paeth", {2000, 1500, 2, 8, false, PNG_FILTER_PAETH, 6}},
        {"photo_rgba8", {2000, 1500, 6, 8, false, PNG_ALL_FILTERS, 6}},
        {"palette8", {2000, 1500, 3, 8, false, PNG_FILTER_NONE, 6}},
        {"grey16", {2000, 1500, 0, 16, false, PNG_ALL_FILTERS, 6}},
        {"photo_rgb8_adam7", {2000, 1500, 2, 8, true, PNG_ALL_FILTERS, 6}},
        {"small_rgb8_260", {260, 260, 2, 8, false, PNG_ALL_FILTERS, 6}},
    };
    return list;
}

// Encoded once per picture, on first use.
const Bytes& file(const std::string& name)
{
    static std::map<std::string, Bytes> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, encode(pictures().at(name))).first;
    return it->second;
}

size_t dibSize(const Bytes& png)
{
    PngLoader loader;
    PngDibFormat format;
    loadPngBytes(&loader, png.data(), png.size());
    inflatePngScanlines(&loader);
    pngDibFormat(&loader, &format);
    releasePngLoader(&loader);
    return format.imageSize();
}

void ours(benchmark::State& state, const std::string& name)
{
    const Bytes& png = file(name);
    Bytes bits(dibSize(png));
    for (auto _ : state) {
        PngLoader loader;
        PngDibFormat format;
        bool ok = loadPngBytes(&loader, png.data(), png.size()) && inflatePngScanlines(&loader) &&
                  pngDibFormat(&loader, &format) && fillDibRows(&loader, bits.data(), bits.size());
        releasePngLoader(&loader);
        if (!ok)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(bits.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bits.size()));
}

struct Reader {
    const Bytes* png;
    size_t at;
};
void readFromMemory(png_structp p, png_bytep out, png_size_t n)
{
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    if (r->at + n > r->png->size())
        png_error(p, "short");
    std::memcpy(out, r->png->data() + r->at, n);
    r->at += n;
}

void libpng(benchmark::State& state, const std::string& name)
{
    const Bytes& png = file(name);
    size_t dib = dibSize(png);
    Bytes image;
    std::vector<png_bytep> rows;
    for (auto _ : state) {
        png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(p);
        Reader reader{&png, 0};
        if (setjmp(png_jmpbuf(p))) {
            png_destroy_read_struct(&p, &info, nullptr);
            state.SkipWithError("libpng failed");
            break;
        }
        png_set_read_fn(p, &reader, readFromMemory);
        png_set_crc_action(p, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(p, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
        png_read_info(p, info);
        if (png_get_bit_depth(p, info) == 16)
            png_set_strip_16(p);
        png_set_bgr(p);
        png_set_interlace_handling(p);
        png_read_update_info(p, info);
        size_t rowBytes = png_get_rowbytes(p, info);
        uint32_t height = png_get_image_height(p, info);
        image.resize(rowBytes * height);
        rows.resize(height);
        for (uint32_t y = 0; y < height; ++y)
            rows[y] = image.data() + y * rowBytes;
        png_read_image(p, rows.data());
        png_destroy_read_struct(&p, &info, nullptr);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dib));
}

void spng(benchmark::State& state, const std::string& name)
{
    const Bytes& png = file(name);
    size_t dib = dibSize(png);
    const Picture& pic = pictures().at(name);
    int format = pic.colorType == 2   ? SPNG_FMT_RGB8
                 : pic.colorType == 6 ? SPNG_FMT_RGBA8
                                      : SPNG_FMT_PNG;
    if (pic.colorType == 0 && pic.bitDepth <= 8)
        format = SPNG_FMT_G8;
    Bytes image;
    for (auto _ : state) {
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
        spng_set_png_buffer(ctx, png.data(), png.size());
        size_t size = 0;
        if (spng_decoded_image_size(ctx, format, &size) != 0) {
            spng_ctx_free(ctx);
            state.SkipWithError("spng failed");
            break;
        }
        image.resize(size);
        if (spng_decode_image(ctx, image.data(), size, format, 0) != 0)
            state.SkipWithError("spng failed");
        spng_ctx_free(ctx);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dib));
}

void stb(benchmark::State& state, const std::string& name)
{
    const Bytes& png = file(name);
    size_t dib = dibSize(png);
    for (auto _ : state) {
        int w, h, n;
        stbi_uc* pixels = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 0);
        if (!pixels) {
            state.SkipWithError("stb_image failed");
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dib));
}

// The inflate step alone, on a picture's IDAT data joined into one zlib stream, against zlib and
// libdeflate. Counted in bytes of inflated scanlines.
Bytes joinedIdat(const Bytes& png)
{
    Bytes stream;
    for (size_t at = 8; at + 12 <= png.size();) {
        size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 |
                        size_t(png[at + 2]) << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0)
            stream.insert(stream.end(), &png[at + 8], &png[at + 8 + length]);
        at += 12 + length;
    }
    return stream;
}

size_t scanlineBytes(const Bytes& png)
{
    PngLoader loader;
    loadPngBytes(&loader, png.data(), png.size());
    inflatePngScanlines(&loader);
    size_t size = loader.scanlineSize;
    releasePngLoader(&loader);
    return size;
}

enum class Inflater { Zibel, Zlib, Libdeflate };

void inflateOnly(benchmark::State& state, const std::string& name, Inflater which)
{
    const Bytes& png = file(name);
    Bytes stream = joinedIdat(png);
    Bytes out(scanlineBytes(png));
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        bool ok = false;
        if (which == Inflater::Zibel) {
            InflateSource source{stream.data(), stream.size(), nullptr, nullptr};
            ok = inflateZlib(source, out.data(), out.size()) == kInflateOk;
        } else if (which == Inflater::Zlib) {
            uLongf size = uLongf(out.size());
            ok = uncompress(out.data(), &size, stream.data(), uLong(stream.size())) == Z_OK;
        } else {
            ok = libdeflate_zlib_decompress(d, stream.data(), stream.size(), out.data(), out.size(),
                                            nullptr) == LIBDEFLATE_SUCCESS;
        }
        if (!ok)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(d);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

// One row of four per picture, side by side in the output.
const bool registered = [] {
    for (auto& [name, pic] : pictures()) {
        (void)pic;
        benchmark::RegisterBenchmark(("png/" + name + "/zibel").c_str(), ours, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("png/" + name + "/libpng").c_str(), libpng, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("png/" + name + "/spng").c_str(), spng, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("png/" + name + "/stb_image").c_str(), stb, name)
            ->Unit(benchmark::kMillisecond);
    }
    for (const char* name : {"photo_rgb8", "palette8"}) {
        std::string base = std::string("inflate/") + name;
        benchmark::RegisterBenchmark((base + "/zibel").c_str(), inflateOnly, name, Inflater::Zibel)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((base + "/zlib").c_str(), inflateOnly, name, Inflater::Zlib)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((base + "/libdeflate").c_str(), inflateOnly, name,
                                     Inflater::Libdeflate)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
