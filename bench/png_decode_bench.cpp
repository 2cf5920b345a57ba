// Decode time of the player's PNG decoder against libpng, libspng and stb_image, with the time of
// copying the DIB's bytes (memcpy) as the ceiling.
//
// png_decode_bench [--runs N] [--only SUBSTRING]
// png_decode_bench [--only SUBSTRING] --write DIR   writes the pictures as PNG files into DIR
//                                                  (for bench/png2bmp_bench.py), times nothing
//
// Every decoder turns the same in-memory PNG into pixels. Before anything is timed, every output
// is checked byte for byte against libpng's decode of the same file into the same layout: ours
// (the DIB rows) against libpng with BGR order and 16-bit samples cut to 8, libspng (its raw PNG
// layout, or RGB8 / RGBA8) against libpng untransformed, stb_image (always 8-bit RGB(A) or grey)
// against libpng with the palette and low grey depths expanded. The peers are given their fastest
// honest settings: chunk CRCs (and, for libpng, the Adler-32) not checked, as ours checks
// neither.
//
// Timing is processor time of this thread (CLOCK_THREAD_CPUTIME_ID); run the program pinned to
// one core (taskset -c N). One sample of a contender is the mean of a batch of decodes long enough
// to be well above the clock's noise, the same batch for every contender of a picture. The
// contenders of a picture take turns in a rotating order, one sample each per round, after one
// warm-up round; a picture's table row gives the median of N rounds (default 15) with the
// fastest and slowest sample. The peak heap of one decode, output buffer included, is counted
// through malloc interposition (bench/heap_counter.cpp).
//
// stb_image is compiled into the benchmark (bench/png_pictures.cpp) with the project's flags.
// libpng, libspng, zlib and libdeflate are either built from source with the same flags and
// linked statically (bench/build_peers.sh, ZIBEL_BENCH_PEERS) or Debian's shared libraries, as
// installed; the program prints which, and the versions it runs with.

#include <libdeflate.h>
#include <spng.h>
#include <stb/stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bench/heap_counter.h"
#include "bench/png_pictures.h"
#include "media/inflate.h"
#include "media/png_decoder.h"
#include "tests/support/libpng_reader.h"

namespace {

double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// --- The contenders ------------------------------------------------------------------------------

// Ours, from the file's bytes to the DIB rows.
bool decodeOurs(const Bytes& png, Bytes& bits)
{
    PngLoader loader;
    PngDibFormat format;
    bool ok = loadPngBytes(&loader, png.data(), png.size()) && inflatePngScanlines(&loader) &&
              pngDibFormat(&loader, &format);
    if (ok) {
        bits.resize(format.imageSize());
        ok = fillDibRows(&loader, bits.data(), bits.size());
    }
    releasePngLoader(&loader);
    return ok;
}

enum LibpngLayout {
    kLibpngLayoutDib,  // B, G, R (A), 16-bit cut to 8, indices and low depths packed: our DIB rows
    kLibpngLayoutRaw,  // the file's own sample layout as libspng gives it (16-bit samples little-endian)
    kLibpngLayoutStb,  // 8-bit samples in file order, palette expanded to RGB, grey widened to 8 bits
};

// libpng into rows of `stride` bytes (0: as libpng packs them).
bool decodeLibpng(const Bytes& png, LibpngLayout layout, Bytes& image, size_t stride = 0)
{
    std::vector<png_bytep> rows;
    auto transform = [layout](png_structp p, png_infop info) {
        if (png_get_bit_depth(p, info) == 16) {
            if (layout == kLibpngLayoutRaw)
                png_set_swap(p);  // libspng gives 16-bit samples in the machine's byte order
            else
                png_set_strip_16(p);
        }
        if (layout == kLibpngLayoutDib)
            png_set_bgr(p);
        if (layout == kLibpngLayoutStb) {
            png_set_palette_to_rgb(p);
            png_set_expand_gray_1_2_4_to_8(p);
        }
    };
    auto intoImage = [&](png_structp p, png_infop info) {
        size_t rowStride = stride ? stride : png_get_rowbytes(p, info);
        uint32_t height = png_get_image_height(p, info);
        image.resize(rowStride * height);
        rows.resize(height);
        for (uint32_t y = 0; y < height; ++y)
            rows[y] = image.data() + y * rowStride;
        return rows.data();
    };
    return readPngWithLibpng(png.data(), png.size(), LibpngChecks::kSkipChecksums, transform,
                             intoImage);
}

int spngFormat(const Bytes& png)
{
    uint8_t colorType = png[25];
    uint8_t depth = png[24];
    if (colorType == 2 && depth == 8)
        return SPNG_FMT_RGB8;
    if (colorType == 6 && depth == 8)
        return SPNG_FMT_RGBA8;
    return SPNG_FMT_PNG;
}

bool decodeSpng(const Bytes& png, Bytes& image)
{
    int format = spngFormat(png);
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_png_buffer(ctx, png.data(), png.size());
    size_t size = 0;
    bool ok = spng_decoded_image_size(ctx, format, &size) == 0;
    if (ok) {
        image.resize(size);
        ok = spng_decode_image(ctx, image.data(), size, format, 0) == 0;
    }
    spng_ctx_free(ctx);
    return ok;
}

bool decodeStb(const Bytes& png, Bytes& image)
{
    int w, h, n;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 0);
    if (!pixels)
        return false;
    image.assign(pixels, pixels + size_t(w) * h * n);
    stbi_image_free(pixels);
    return true;
}

// The decode that is timed for stb_image: its own buffer, freed, nothing copied.
bool decodeStbTimed(const Bytes& png)
{
    int w, h, n;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 0);
    if (!pixels)
        return false;
    volatile stbi_uc sink = pixels[0];
    (void)sink;
    stbi_image_free(pixels);
    return true;
}

// --- Checking ------------------------------------------------------------------------------------

bool sameBytes(const char* who, const std::string& picture, const Bytes& got, const Bytes& want)
{
    if (got == want)
        return true;
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    std::fprintf(stderr,
                 "%s: %s differs from libpng (sizes %zu and %zu, first difference at %zu)\n",
                 picture.c_str(), who, got.size(), want.size(), at);
    return false;
}

bool checkPicture(const BenchPicture& pic)
{
    Bytes ours, want, got;
    PngLoader loader;
    PngDibFormat format;
    if (!loadPngBytes(&loader, pic.png.data(), pic.png.size()) || !inflatePngScanlines(&loader) ||
        !pngDibFormat(&loader, &format)) {
        std::fprintf(stderr, "%s: our decoder failed\n", pic.name.c_str());
        return false;
    }
    releasePngLoader(&loader);
    if (!decodeOurs(pic.png, ours) || !decodeLibpng(pic.png, kLibpngLayoutDib, want, format.stride))
        return false;
    // libpng leaves the row padding as it was: zero, as the DIB's.
    bool ok = sameBytes("zibel", pic.name, ours, want);
    ok = decodeLibpng(pic.png, kLibpngLayoutRaw, want) && decodeSpng(pic.png, got) &&
         sameBytes("libspng", pic.name, got, want) && ok;
    ok = decodeLibpng(pic.png, kLibpngLayoutStb, want) && decodeStb(pic.png, got) &&
         sameBytes("stb_image", pic.name, got, want) && ok;
    return ok;
}

// --- Timing --------------------------------------------------------------------------------------

struct Contender {
    const char* name;
    std::function<bool()> decode;
};

struct Spread {
    double median, low, high;  // seconds per decode
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

std::vector<Spread> timeContenders(std::vector<Contender>& contenders, unsigned rounds)
{
    // The batch: enough decodes of the slowest peer to take about 40 ms.
    double once = 0;
    for (Contender& c : contenders) {
        double start = threadSeconds();
        c.decode();
        once = std::max(once, threadSeconds() - start);
    }
    unsigned batch = std::max(1u, unsigned(0.04 / std::max(once, 1e-6)));
    size_t k = contenders.size();
    std::vector<std::vector<double>> samples(k);
    for (unsigned round = 0; round <= rounds; ++round)
        for (size_t turn = 0; turn < k; ++turn) {
            size_t i = (turn + round) % k;
            double start = threadSeconds();
            for (unsigned b = 0; b < batch; ++b)
                if (!contenders[i].decode()) {
                    std::fprintf(stderr, "%s failed\n", contenders[i].name);
                    std::exit(1);
                }
            double each = (threadSeconds() - start) / batch;
            if (round > 0)  // round 0 warms caches and the allocator
                samples[i].push_back(each);
        }
    std::vector<Spread> out;
    for (auto& s : samples)
        out.push_back(spreadOf(s));
    return out;
}

size_t peakHeapOf(const std::function<bool()>& decode)
{
    heapCounterStart();
    decode();
    return heapCounterStop();
}

std::string ms(const Spread& s)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", s.median * 1e3, s.low * 1e3, s.high * 1e3);
    return text;
}

// The inflate step alone on a picture's IDAT data joined into one zlib stream, against zlib and
// libdeflate.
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

void inflateRows(const std::vector<BenchPicture>& pictures, unsigned rounds)
{
    std::printf("\n| inflate only, zlib stream of | zibel ms | zlib | libdeflate |\n"
                "|---|---|---|---|\n");
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (const BenchPicture& pic : pictures) {
        if (pic.name.find("RGB, level 6") == std::string::npos &&
            pic.name.find("palette") == std::string::npos)
            continue;
        Bytes stream = joinedIdat(pic.png);
        PngLoader loader;
        loadPngBytes(&loader, pic.png.data(), pic.png.size());
        inflatePngScanlines(&loader);
        Bytes want(loader.scanlines, loader.scanlines + loader.scanlineSize);
        releasePngLoader(&loader);
        Bytes out(want.size());
        std::vector<Contender> contenders = {
            {"zibel",
             [&] {
                 InflateSource source{stream.data(), stream.size(), nullptr, nullptr};
                 return inflateZlib(source, out.data(), out.size()) == kInflateOk;
             }},
            {"zlib",
             [&] {
                 uLongf size = uLongf(out.size());
                 return uncompress(out.data(), &size, stream.data(), uLong(stream.size())) == Z_OK;
             }},
            {"libdeflate",
             [&] {
                 return libdeflate_zlib_decompress(d, stream.data(), stream.size(), out.data(),
                                                   out.size(), nullptr) == LIBDEFLATE_SUCCESS;
             }},
        };
        for (Contender& c : contenders) {
            std::fill(out.begin(), out.end(), 0);
            if (!c.decode() || out != want) {
                std::fprintf(stderr, "%s: %s inflates wrongly\n", pic.name.c_str(), c.name);
                std::exit(1);
            }
        }
        std::vector<Spread> t = timeContenders(contenders, rounds);
        std::printf("| %s | %s | %s | %s |\n", pic.name.c_str(), ms(t[0]).c_str(), ms(t[1]).c_str(),
                    ms(t[2]).c_str());
        std::fflush(stdout);
    }
    libdeflate_free_decompressor(d);
}

// Writes each picture as DIR/NAME.png, its name with spaces and commas as underscores.
int writePictures(const std::vector<BenchPicture>& pictures, const char* dir)
{
    for (const BenchPicture& pic : pictures) {
        std::string name;
        for (char c : pic.name)
            if (c != ',')
                name += c == ' ' ? '_' : c;
        std::string path = std::string(dir) + "/" + name + ".png";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out || std::fwrite(pic.png.data(), 1, pic.png.size(), out) != pic.png.size() ||
            std::fclose(out) != 0) {
            std::perror(path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned rounds = 15;
    const char* only = nullptr;
    const char* writeTo = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            rounds = unsigned(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--write") && i + 1 < argc)
            writeTo = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: png_decode_bench [--runs N] [--only SUBSTRING] [--write DIR]\n");
            return 2;
        }
    }
    if (rounds < 1)
        rounds = 1;
    std::vector<BenchPicture> pictures = makeBenchPictures(only);
    if (writeTo)
        return writePictures(pictures, writeTo);
    for (const BenchPicture& pic : pictures)
        if (!checkPicture(pic))
            return 1;
    std::printf("Peers: %s. Running libpng %s, libspng %s, zlib %s, libdeflate %s.\n\n",
                ZIBEL_BENCH_PEERS_NOTE, png_get_libpng_ver(nullptr), spng_version_string(),
                zlibVersion(), LIBDEFLATE_VERSION_STRING);
    std::printf(
        "All outputs equal libpng's. Median ms per decode of %u rounds (fastest-slowest).\n\n",
        rounds);
    std::printf("| picture | PNG KB | zibel | libpng | libspng | stb_image | memcpy of the DIB | "
                "x libpng | x libspng | goal |\n|---|---|---|---|---|---|---|---|---|---|\n");
    bool allMet = true;
    for (const BenchPicture& pic : pictures) {
        Bytes ours, a, b, copyTo;
        decodeOurs(pic.png, ours);
        std::vector<Contender> contenders = {
            {"zibel", [&] { return decodeOurs(pic.png, ours); }},
            {"libpng", [&] { return decodeLibpng(pic.png, kLibpngLayoutDib, a); }},
            {"libspng", [&] { return decodeSpng(pic.png, b); }},
            {"stb_image", [&] { return decodeStbTimed(pic.png); }},
            {"memcpy",
             [&] {
                 copyTo.resize(ours.size());
                 std::memcpy(copyTo.data(), ours.data(), ours.size());
                 return copyTo[0] == ours[0];
             }},
        };
        std::vector<Spread> t = timeContenders(contenders, rounds);
        double vsLibpng = t[1].median / t[0].median, vsSpng = t[2].median / t[0].median;
        bool met = vsLibpng >= 2.0 && (!pic.photoGoal || vsSpng >= 2.4);
        allMet = allMet && met;
        std::printf("| %s | %zu | %s | %s | %s | %s | %s | %.2f | %.2f | %s |\n", pic.name.c_str(),
                    pic.png.size() / 1024, ms(t[0]).c_str(), ms(t[1]).c_str(), ms(t[2]).c_str(),
                    ms(t[3]).c_str(), ms(t[4]).c_str(), vsLibpng, vsSpng, met ? "met" : "NOT MET");
        std::fflush(stdout);
    }
    std::printf("\nGoals: x2.0 libpng on every picture, and x2.4 libspng on the photographs' RGB, "
                "RGBA and palette rows: %s\n",
                allMet ? "all met" : "NOT all met");

    // Peak heap of one decode of the first picture (a photograph's RGB, level 6, when present).
    if (!pictures.empty()) {
        const BenchPicture& pic = pictures.front();
        std::printf("\nPeak heap of one decode of %s, output included:\n", pic.name.c_str());
        const char* names[] = {"zibel", "libpng", "libspng", "stb_image"};
        std::function<bool()> decoders[] = {
            [&] {
                Bytes bits;
                return decodeOurs(pic.png, bits);
            },
            [&] {
                Bytes image;
                return decodeLibpng(pic.png, kLibpngLayoutDib, image);
            },
            [&] {
                Bytes image;
                return decodeSpng(pic.png, image);
            },
            [&] { return decodeStbTimed(pic.png); },
        };
        for (int i = 0; i < 4; ++i)
            std::printf("  %-10s %6.1f MB\n", names[i], peakHeapOf(decoders[i]) / 1e6);
    }
    inflateRows(pictures, rounds);
    return 0;
}
