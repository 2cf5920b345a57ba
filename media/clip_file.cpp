#include "media/clip_file.h"

#include <cstdio>

namespace {

// Byte k of the clip, or -1 past its end.
int byteAt(const unsigned char* clip, std::size_t size, std::size_t k)
{
    return k < size ? clip[k] : -1;
}

}  // namespace

const char* clipExtension(const unsigned char* clip, std::size_t size)
{
    const int first = byteAt(clip, size, 0);
    const int eighth = byteAt(clip, size, 8);
    switch (first) {
    case 'R':  // RIFF: WAVE or AVI at byte 8
        if (eighth == 'W')
            return "WAV";
        if (eighth == 'A')
            return "AVI";
        return "MP3";
    case 0x00:  // an AVI with a leading zero, or an MPEG pack header 00 00 01 BA
        return eighth == 'A' || eighth == 'W' ? "AVI" : "MPG";
    case '0': return "WMV";  // ASF header 30 26 B2 75
    case 'M': return "MID";  // MThd
    case 0xFF: return byteAt(clip, size, 1) == 0x00 ? "MPG" : "MP3";
    default: return "MP3";  // ID3 and anything else
    }
}

bool formatClipFileName(char* name, std::size_t nameSize, const char* folder, int resourceId,
                        const char* extension)
{
    if (nameSize == 0)
        return false;
    const int written =
        std::snprintf(name, nameSize, "%szibel%d.%s", folder, resourceId, extension);
    return written >= 0 && static_cast<std::size_t>(written) < nameSize;
}
