#include "authoring/html/clip_conversion_system.h"

const char* ffmpegName()
{
    return "ffmpeg";
}

const char* ffmpegInstallAdvice()
{
    return "install Debian's ffmpeg package (apt-get install ffmpeg)";
}

const char* synthesizerName()
{
    return "fluidsynth";
}

std::string midiSoundFontPath()
{
    // Debian's sound font packages (timgm6mb-soundfont, fluid-soundfont-gm) point this link at
    // the one installed.
    return "/usr/share/sounds/sf2/default-GM.sf2";
}

const char* synthesizerInstallAdvice()
{
    return "install Debian's fluidsynth and timgm6mb-soundfont packages (apt-get install "
           "fluidsynth timgm6mb-soundfont)";
}
