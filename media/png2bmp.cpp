// png2bmp IN.png OUT.bmp: decodes a PNG with the player's decoder and writes the DIB it fills
// (header, colour table, rows, top-down) as a BMP file, for looking at and comparing its output.
// The file is mapped, not read, so that the decoder works on bytes in place as it does on the
// player's resource memory; the DIB is not cleared first, as the decoder writes every byte of it.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "media/png_decoder.h"

namespace {

int failWith(const char* what, const char* path, unsigned error)
{
    std::fprintf(stderr, "png2bmp: %s %s: 0x%04X %s\n", what, path, error, pngErrorText(error));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: png2bmp IN.png OUT.bmp\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    size_t size = size_t(st.st_size);
    const uint8_t* file = nullptr;
    if (size > 0) {
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            std::perror(argv[1]);
            return 1;
        }
        file = static_cast<const uint8_t*>(mapped);
    }
    close(fd);

    PngLoader png;
    PngDibFormat format;
    uint8_t info[kPngDibInfoMax];
    if (!loadPngBytes(&png, file, size))
        return failWith("cannot read", argv[1], png.error);
    if (!inflatePngScanlines(&png) || !pngDibFormat(&png, &format)) {
        unsigned error = png.error;
        releasePngLoader(&png);
        return failWith("cannot decode", argv[1], error);
    }
    size_t infoSize = pngDibInfo(format, info);
    size_t bitsSize = format.imageSize();
    std::unique_ptr<uint8_t[]> bits(new uint8_t[bitsSize]);
    bool filled = fillDibRows(&png, bits.get(), bitsSize);
    unsigned error = png.error;
    releasePngLoader(&png);
    if (!filled)
        return failWith("cannot decode", argv[1], error);

    uint8_t header[14] = {'B', 'M'};
    uint32_t offset = uint32_t(14 + infoSize);
    uint64_t total = offset + uint64_t(bitsSize);
    for (int i = 0; i < 4; ++i) {
        header[2 + i] = uint8_t(total >> (8 * i));
        header[10 + i] = uint8_t(offset >> (8 * i));
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    bool written = std::fwrite(header, 1, 14, out) == 14 &&
                   std::fwrite(info, 1, infoSize, out) == infoSize &&
                   std::fwrite(bits.get(), 1, bitsSize, out) == bitsSize;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "png2bmp: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
