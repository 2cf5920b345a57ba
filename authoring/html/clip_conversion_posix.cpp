#include "authoring/html/clip_conversion_system.h"

const char* ffmpegName()
{
    return "ffmpeg";
}

const char* ffmpegInstallAdvice()
{
    return "install Debian's ffmpeg package (apt-get install ffmpeg)";
}
