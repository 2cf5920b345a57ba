#!/usr/bin/env python3
"""usage: clip_conversion_bench.py ZIBEL WORK ROUNDS (bench/clip_conversion_bench.sh runs it)

Makes 20 s clips with ffmpeg, a moving test picture with a tone, encoded as examples/formes's
clips are (AVI: MPEG-4 v2 and PCM; MPG: MPEG-1 system stream; WMV: WMV 8 and WMA 2), each the
clip of a one-question video quiz; then runs `zibel html` on each, round after round in a
rotating order, and prints per case the wall time and the processor time (user and system of
the tool and of the ffmpeg it runs): median, lowest and highest.
"""
import os
import pathlib
import resource
import statistics
import subprocess
import sys
import time

CODECS = {
    "avi": ["-c:v", "msmpeg4v2", "-q:v", "8", "-c:a", "pcm_u8", "-ar", "11025"],
    "mpg": ["-r", "25", "-c:v", "mpeg1video", "-q:v", "8", "-c:a", "mp2", "-b:a", "32k", "-ar", "22050", "-f", "mpeg"],
    "wmv": ["-c:v", "wmv2", "-q:v", "8", "-c:a", "wmav2", "-b:a", "24k", "-ar", "22050"],
}


def make_clip(path, size, container):
    subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y",
                    "-f", "lavfi", "-i", f"testsrc2=size={size}:rate=25:duration=20",
                    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=20",
                    *CODECS[container], "-shortest", str(path)], check=True)


def quiz(folder, clip):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "quiz.toml").write_text(
        'title = "Vingt secondes"\nauthor = "Zibel"\nkind = "video"\nrewards = ["C1"]\n\n'
        f'[[question]]\nanswer = "forme"\nclip = "{clip.name}"\n')
    return folder / "quiz.toml"


def main():
    zibel, work, rounds = sys.argv[1], pathlib.Path(sys.argv[2]), int(sys.argv[3])
    work.mkdir(parents=True, exist_ok=True)
    cases = []
    for name, size, container, extra in (
            ("AVI 260x200", "260x200", "avi", []), ("MPG 260x200", "260x200", "mpg", []),
            ("WMV 260x200", "260x200", "wmv", []), ("AVI 640x480", "640x480", "avi", []),
            ("AVI 260x200, --keep-unplayable", "260x200", "avi", ["--keep-unplayable"])):
        folder = work / name.split(",")[0].replace(" ", "-").lower()
        clip = folder / f"clip.{container}"
        folder.mkdir(parents=True, exist_ok=True)
        if not clip.exists():
            make_clip(clip, size, container)
        cases.append((name, quiz(folder, clip), extra, clip.stat().st_size))

    wall = {name: [] for name, *_ in cases}
    cpu = {name: [] for name, *_ in cases}
    for r in range(rounds):
        for k in range(len(cases)):
            name, source, extra, _ = cases[(r + k) % len(cases)]
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.perf_counter()
            subprocess.run([zibel, "html", str(source), "-o", str(work / "out.html"), *extra],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wall[name].append(time.perf_counter() - start)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu[name].append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)

    print(f"zibel html on a video quiz of one 20 s clip, {rounds} rounds, {os.cpu_count()} processors")
    print("| clip | clip size | wall time: median (range) | processor time: median (range) |")
    print("|---|---|---|---|")
    for name, _, _, size in cases:
        w, c = wall[name], cpu[name]
        print(f"| {name} | {size:,} bytes | {statistics.median(w):.2f} s ({min(w):.2f} to {max(w):.2f}) | "
              f"{statistics.median(c):.2f} s ({min(c):.2f} to {max(c):.2f}) |")


if __name__ == "__main__":
    main()
