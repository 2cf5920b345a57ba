#include "authoring/html/clip_conversion_system.h"

const char* ffmpegName()
{
    return "ffmpeg.exe";
}

const char* ffmpegInstallAdvice()
{
    return "put ffmpeg.exe beside zibel.exe or on the PATH";
}
