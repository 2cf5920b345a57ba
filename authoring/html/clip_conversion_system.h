// What converting clips needs from the system, from clip_conversion_posix.cpp or
// clip_conversion_win.cpp (the build takes one): the file names of ffmpeg and fluidsynth, where the
// sound font for MIDI clips is, and how an author gets them.
#pragma once

#include <string>

// The file name of ffmpeg on this system.
const char* ffmpegName();

// What to do when ffmpeg is missing, as the end of an error message.
const char* ffmpegInstallAdvice();

// The file name of fluidsynth, which makes MIDI clips into sound, on this system.
const char* synthesizerName();

// The General MIDI sound font fluidsynth plays MIDI clips with, or "" when none can be named.
std::string midiSoundFontPath();

// What to do when fluidsynth or its sound font is missing, as the end of an error message.
const char* synthesizerInstallAdvice();
