/*
 * Names the Windows programs and the sound font for clip conversion, and the advice shown when
 * they are missing.
 */
#include "authoring/html/clip_conversion_system.h"

#include "authoring/exe/tool_path.h"

const char* ffmpegName()
{
    return "ffmpeg.exe";
}

const char* ffmpegInstallAdvice()
{
    return "put ffmpeg.exe beside zibel.exe or on the PATH";
}

const char* synthesizerName()
{
    return "fluidsynth.exe";
}

std::string midiSoundFontPath()
{
    const std::string folder = toolFolder();
    // An unknown folder gives "", which renderMidi reports as no synthesizer.
    return folder.empty() ? std::string() : folder + "\\default-GM.sf2";
}

const char* synthesizerInstallAdvice()
{
    return "put fluidsynth.exe beside zibel.exe or on the PATH, and a General MIDI sound font "
           "beside zibel.exe as default-GM.sf2";
}
