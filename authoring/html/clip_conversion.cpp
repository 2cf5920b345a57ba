#include "authoring/html/clip_conversion.h"
#include "authoring/html/clip_conversion_system.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "authoring/base/file_io.h"
#include "authoring/base/run_program.h"
#include "authoring/base/temporary_folder.h"
#include "authoring/exe/tool_path.h"
#include "authoring/source/quiz_media.h"
#include "media/clip_file.h"

namespace {

// ffmpeg's last line, which says why it stopped.
std::string lastLine(const std::filesystem::path& log)
{
    std::vector<unsigned char> bytes;
    std::string ignored;
    readWholeFile(log.u8string(), bytes, ignored);
    std::string text(bytes.begin(), bytes.end());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    const std::size_t end = text.find_last_of('\n');
    return end == std::string::npos ? text : text.substr(end + 1);
}


// Runs one of the programs that convert clips, its output in log; kConverted when it ended well.
ClipConversion runConverter(const char* name, const std::vector<std::string>& args,
                            const std::filesystem::path& log, ClipConversion notFound,
                            std::string& reason)
{
    const RunResult run =
        runProgram(programBesideTool(name), args, log.u8string(), kClipConversionSeconds);
    switch (run.outcome) {
    case RunOutcome::kNotFound:
        return notFound;
    case RunOutcome::kTimedOut:
        reason = "it took more than " + std::to_string(kClipConversionSeconds) + " s";
        return ClipConversion::kTimedOut;
    case RunOutcome::kFailed:
        reason = std::string("cannot run ") + name;
        return ClipConversion::kFailed;
    case RunOutcome::kExited:
        break;
    }
    if (run.exitCode != 0) {
        reason = lastLine(log);
        if (reason.empty())
            reason = std::string(name) + " ended with status " + std::to_string(run.exitCode);
        return ClipConversion::kFailed;
    }
    return ClipConversion::kConverted;
}

// Plays a MIDI clip through fluidsynth with a General MIDI sound font into a WAV file.
ClipConversion renderMidi(const std::filesystem::path& input, const std::filesystem::path& wav,
                          const std::filesystem::path& log, std::string& reason)
{
    const std::string soundFont = midiSoundFontPath();
    std::error_code ignored;
    // Without its sound font fluidsynth plays silence and says nothing wrong.
    if (soundFont.empty() || !std::filesystem::is_regular_file(soundFont, ignored))
        return ClipConversion::kNoSynthesizer;
    // -ni: no MIDI input and no command prompt of its own; -F renders as fast as it can into the file and ends with the
    // clip. The gain lifts its quiet default (0.2) without clipping chords.
    const std::vector<std::string> args = {"-ni", "-q", "-g", "0.6", "-r", "44100", "-T", "wav",
                                           "-F", wav.u8string(), soundFont, input.u8string()};
    const ClipConversion run =
        runConverter(synthesizerName(), args, log, ClipConversion::kNoSynthesizer, reason);
    if (run != ClipConversion::kConverted)
        return run;
    // A damaged clip still ends with status 0: its reason is an error line in the log.
    std::vector<unsigned char> said;
    std::string readError;
    readWholeFile(log.u8string(), said, readError);
    const std::string text(said.begin(), said.end());
    const std::size_t error = text.find("error:");
    if (error != std::string::npos) {
        const std::size_t from = text.find_first_not_of(' ', error + 6);
        const std::size_t end = from == std::string::npos ? from : text.find('\n', from);
        reason = from == std::string::npos ? "" : text.substr(from, end - from);
        if (reason.empty())
            reason = "it could not read the clip";
        return ClipConversion::kFailed;
    }
    // A WAV header is 44 bytes: anything shorter holds no sound.
    if (std::filesystem::file_size(wav, ignored) <= 44 || ignored) {
        reason = "it wrote no sound";
        return ClipConversion::kFailed;
    }
    return ClipConversion::kConverted;
}

}  // namespace

ClipConversion convertClip(const std::vector<unsigned char>& clip, bool video,
                           std::vector<unsigned char>& out, std::string& reason)
{
    out.clear();
    TemporaryFolder folder;
    if (!folder.make("zibel-clip-", reason))
        return ClipConversion::kFailed;
    // The clip's own extension helps ffmpeg tell the container; it reads the bytes anyway.
    const std::filesystem::path input =
        folder.path / ("clip." + clipExtension(clip));
    const std::filesystem::path output = folder.path / "clip.mp4";
    const std::filesystem::path log = folder.path / "ffmpeg.log";
    if (!writeFileAtomically(input.u8string(), clip, reason))
        return ClipConversion::kFailed;
    // ffmpeg reads no MIDI: a synthesizer makes it into sound first, which ffmpeg then encodes.
    std::filesystem::path source = input;
    if (clipExtension(clip) == "mid") {
        source = folder.path / "clip.wav";
        const ClipConversion rendered =
            renderMidi(input, source, folder.path / "fluidsynth.log", reason);
        if (rendered != ClipConversion::kConverted) {
            reason = "fluidsynth: " + reason;
            return rendered;
        }
    }

    std::vector<std::string> args = {"-nostdin", "-hide_banner", "-loglevel", "error", "-i",
                                     source.u8string()};
    if (video) {
        // Every browser plays H.264 (yuv420p, even sides) with AAC sound in MP4; faststart puts
        // the index first, so that playing starts before the whole clip is read.
        const std::vector<std::string> more = {
            "-map", "0:v:0?", "-map", "0:a:0?", "-c:v", "libx264", "-preset", "veryfast",
            "-crf", "23", "-pix_fmt", "yuv420p", "-vf", "scale=trunc(iw/2)*2:trunc(ih/2)*2",
            "-c:a", "aac", "-b:a", "128k"};
        args.insert(args.end(), more.begin(), more.end());
    } else {
        const std::vector<std::string> more = {"-map", "0:a:0", "-vn", "-c:a", "aac",
                                               "-b:a", "160k"};
        args.insert(args.end(), more.begin(), more.end());
    }
    const std::vector<std::string> tail = {"-movflags", "+faststart", "-f", "mp4", output.u8string()};
    args.insert(args.end(), tail.begin(), tail.end());

    const ClipConversion run =
        runConverter(ffmpegName(), args, log, ClipConversion::kNoFfmpeg, reason);
    if (run != ClipConversion::kConverted) {
        if (source != input)
            reason = "ffmpeg: " + reason;
        return run;
    }
    if (!readWholeFile(output.u8string(), out, reason) || !isMp4Clip(out)) {
        out.clear();
        reason = "ffmpeg wrote no MP4 file";
        return ClipConversion::kFailed;
    }
    return ClipConversion::kConverted;
}

void makeClipsPlayable(WebQuiz& page, const QuizSource* source, const std::string& file,
                       bool keepUnplayable, Diagnostics& d)
{
    if (keepUnplayable)
        return;  // checkWebQuiz warns about each clip kept
    const bool video = webQuizKind(page) == 3;
    for (std::size_t i = 0; i < page.media.size(); ++i) {
        std::vector<unsigned char>& clip = page.media[i].clip;
        if (clip.empty() || !browserCannotPlay(clip))
            continue;
        const ClipPlace place = clipPlace(source, file, i);
        const std::string format = clipExtension(clip.data(), clip.size());
        const std::string what = fieldPrefix(static_cast<int>(i) + 1, "clip") + place.name +
                                 " is " + format + ", which browsers do not play";
        std::vector<unsigned char> converted;
        std::string reason;
        switch (convertClip(clip, video, converted, reason)) {
        case ClipConversion::kConverted:
            clip = std::move(converted);
            break;
        case ClipConversion::kNoFfmpeg:
            d.error(place.file, place.line,
                    what + "; the page needs it converted by ffmpeg, which is not installed: " +
                        ffmpegInstallAdvice() +
                        ", or give --keep-unplayable to keep the clip as it is");
            break;
        case ClipConversion::kNoSynthesizer:
            d.error(place.file, place.line,
                    what + "; the page needs it made into sound by fluidsynth with a General "
                           "MIDI sound font, which is not installed: " +
                        synthesizerInstallAdvice() +
                        ", or give --keep-unplayable to keep the clip as it is");
            break;
        case ClipConversion::kFailed:
        case ClipConversion::kTimedOut:
            d.error(place.file, place.line,
                    what + (format == "MID" ? ", and it could not be made into sound: "
                                            : ", and ffmpeg could not convert it: ") +
                        reason);
            break;
        }
    }
}
