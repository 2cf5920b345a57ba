#!/usr/bin/env python3
"""png2bmp against png2bmp_libpng as whole processes, on the photographs' RGB pictures.

    taskset -c N python3 bench/png2bmp_bench.py [BUILD_DIR] [--runs N]

BUILD_DIR is the native preset's build tree (default build/native) holding media/png2bmp,
bench/png2bmp_libpng and bench/png_decode_bench (configured with ZIBEL_BENCH_PEERS for a libpng
built with the project's flags by bench/build_peers.sh); the pictures are written by the latter
into a temporary folder (they need Debian's mate-backgrounds). Both programs must write the same BMP
file, byte for byte, before anything is timed. The two then run in turns, the first of a round
alternating, after one warm-up round. A run's processor time is the child's user plus system time
from wait4. The peak memory is the maximum resident set reported by /usr/bin/time -f %M, in runs
of their own: a child started straight from Python would report Python's resident set, which the
kernel carries over a fork and an exec. Run it pinned to one core: the children inherit the
affinity.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile


def run(argv):
    """Runs a program; returns its processor seconds."""
    pid = os.posix_spawn(argv[0], argv, os.environ)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} failed")
    return usage.ru_utime + usage.ru_stime


def peak_mb(argv):
    """The maximum resident set of one run, in MB."""
    done = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], check=True, capture_output=True,
                          text=True)
    return int(done.stderr.split()[-1]) / 1024


def peer_libpng(build):
    """Which libpng the build's png2bmp_libpng links, from the build's ZIBEL_BENCH_PEERS."""
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("ZIBEL_BENCH_PEERS:") and line.split("=", 1)[1].strip():
                return ("libpng built by bench/build_peers.sh with the project's flags, static, "
                        f"from {line.split('=', 1)[1].strip()}")
    return "Debian's shared libpng, as installed"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build/native")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    ours = os.path.join(args.build, "media/png2bmp")
    peer = os.path.join(args.build, "bench/png2bmp_libpng")
    maker = os.path.join(args.build, "bench/png_decode_bench")
    with tempfile.TemporaryDirectory(prefix="png2bmp_bench.") as tmp:
        made = subprocess.run([maker, "--only", "RGB, level 6", "--write", tmp], check=True,
                              capture_output=True, text=True).stdout.split()
        pictures = [p for p in made if "synthetic" not in os.path.basename(p)]
        if not pictures:
            sys.exit("no photographs: install Debian's mate-backgrounds")
        print(f"Processor time (user + system) of {args.runs} runs each, median (fastest-slowest); "
              "peak memory is the maximum resident set.")
        print(f"png2bmp_libpng links {peer_libpng(args.build)}.\n")
        print("| picture | png2bmp ms | png2bmp_libpng ms | x libpng | png2bmp MB | "
              "png2bmp_libpng MB |")
        print("|---|---|---|---|---|---|")
        for picture in pictures:
            outputs = [os.path.join(tmp, "ours.bmp"), os.path.join(tmp, "peer.bmp")]
            commands = [[ours, picture, outputs[0]], [peer, picture, outputs[1]]]
            for command in commands:
                run(command)
            with open(outputs[0], "rb") as a, open(outputs[1], "rb") as b:
                if a.read() != b.read():
                    sys.exit(f"{picture}: the two BMP files differ")
            times = [[], []]
            for round_ in range(args.runs + 1):
                for turn in range(2):
                    who = (turn + round_) % 2
                    seconds = run(commands[who])
                    if round_ > 0:
                        times[who].append(seconds * 1e3)
            rss = [[peak_mb(c) for _ in range(3)] for c in commands]

            def spread(v):
                return f"{statistics.median(v):.1f} ({min(v):.1f}-{max(v):.1f})"

            ratio = statistics.median(times[1]) / statistics.median(times[0])
            name = os.path.basename(picture)[: -len(".png")].replace("_", " ")
            print(f"| {name} | {spread(times[0])} | {spread(times[1])} | {ratio:.2f} | "
                  f"{statistics.median(rss[0]):.1f} | {statistics.median(rss[1]):.1f} |")


if __name__ == "__main__":
    main()
