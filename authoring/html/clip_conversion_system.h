// What converting clips needs from the system, from clip_conversion_posix.cpp or
// clip_conversion_win.cpp (the build takes one): ffmpeg's file name, and how an author gets it.
#pragma once

// The file name of ffmpeg on this system.
const char* ffmpegName();

// What to do when ffmpeg is missing, as the end of an error message.
const char* ffmpegInstallAdvice();
