// Clips that browsers do not play (AVI, MPEG, WMV, MIDI) made into MP4 for the web page by
// ffmpeg (Debian's ffmpeg package), run as a program: H.264 video with AAC sound for a video
// quiz, AAC sound alone for an audio quiz. ffmpeg reads no MIDI, so fluidsynth plays a MIDI clip
// into a WAV file first, with a General MIDI sound font. The quiz executable keeps the original
// clips.
#pragma once

#include <string>
#include <vector>

#include "authoring/base/diagnostics.h"
#include "authoring/html/web_page.h"
#include "authoring/source/quiz_source.h"

// Seconds each program may take on one clip; a clip that takes longer is an error.
constexpr int kClipConversionSeconds = 300;

enum class ClipConversion {
    kConverted,
    kNoFfmpeg,  // ffmpeg is not installed (not on the PATH, nor beside the tool on Windows)
    kNoSynthesizer,  // a MIDI clip, and fluidsynth or its sound font is not installed
    kFailed,    // ffmpeg or fluidsynth ran and refused the clip; the reason holds what it said
    kTimedOut,  // ffmpeg or fluidsynth ran past kClipConversionSeconds and was ended
};

// Converts clip into an MP4 into out; sound only unless video.
ClipConversion convertClip(const std::vector<unsigned char>& clip, bool video,
                           std::vector<unsigned char>& out, std::string& reason);

// Converts every clip of the page that browsers do not play, each failure an error that names
// the clip (on the source's line for it when the page is made from a source). With
// keepUnplayable the clips stay as they are, marked so that their cells say the browser cannot
// play them, with a warning each.
void makeClipsPlayable(WebQuiz& page, const QuizSource* source, const std::string& file,
                       bool keepUnplayable, Diagnostics& d);
