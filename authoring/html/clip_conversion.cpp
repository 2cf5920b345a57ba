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
    readWholeFile(log.string(), bytes, ignored);
    std::string text(bytes.begin(), bytes.end());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    const std::size_t end = text.find_last_of('\n');
    return end == std::string::npos ? text : text.substr(end + 1);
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
    if (!writeFileAtomically(input.string(), clip, reason))
        return ClipConversion::kFailed;

    std::vector<std::string> args = {"-nostdin", "-hide_banner", "-loglevel", "error", "-i",
                                     input.string()};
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
    const std::vector<std::string> tail = {"-movflags", "+faststart", "-f", "mp4", output.string()};
    args.insert(args.end(), tail.begin(), tail.end());

    const RunResult run =
        runProgram(programBesideTool(ffmpegName()), args, log.string(), kClipConversionSeconds);
    switch (run.outcome) {
    case RunOutcome::kNotFound:
        return ClipConversion::kNoFfmpeg;
    case RunOutcome::kTimedOut:
        reason = "it took more than " + std::to_string(kClipConversionSeconds) + " s";
        return ClipConversion::kTimedOut;
    case RunOutcome::kFailed:
        reason = std::string("cannot run ") + ffmpegName();
        return ClipConversion::kFailed;
    case RunOutcome::kExited:
        break;
    }
    if (run.exitCode != 0) {
        reason = lastLine(log);
        if (reason.empty())
            reason = "ffmpeg ended with status " + std::to_string(run.exitCode);
        return ClipConversion::kFailed;
    }
    if (!readWholeFile(output.string(), out, reason) || !isMp4Clip(out)) {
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
        case ClipConversion::kFailed:
        case ClipConversion::kTimedOut:
            d.error(place.file, place.line,
                    what + ", and ffmpeg could not convert it: " + reason +
                        (format == "MID" ? " (ffmpeg makes no sound of MIDI without a "
                                           "synthesizer: give a WAV or MP3 clip, or "
                                           "--keep-unplayable)"
                                         : ""));
            break;
        }
    }
}
