#!/usr/bin/env python3
"""Times the player's start under Wine: from process start to its main window being visible.

usage: bench/player_start_bench.py ROUNDS QUIZ.exe TITLE [QUIZ.exe TITLE ...]

Each round starts every quiz once, in an order that rotates from round to round. The quiz runs
as `wine QUIZ.exe` (the prefix and display as the caller's environment gives them); as soon as a
visible window with the quiz's TITLE exists (xdotool), the process's processor time (user plus
system, /proc/PID/stat) and the wall time are taken, and the process is ended without saving. A
progress file beside a quiz is put back before each start. Prints the median and range per quiz.
Wine's GetProcessTimes cannot be used from a Windows harness: for another process it does not give
that process's times.
"""
import os
import statistics
import subprocess
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")


def processor_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def visible(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return found.returncode == 0


def start_once(quiz, title):
    begin = time.monotonic()
    player = subprocess.Popen(["wine", quiz], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = begin + 60
        while not visible(title):
            if time.monotonic() > deadline or player.poll() is not None:
                raise RuntimeError(f"{quiz}: no visible window titled {title!r}")
        wall = time.monotonic() - begin
        processor = processor_seconds(player.pid)
    finally:
        player.terminate()
        player.wait(30)
    return processor, wall


def progress_file(quiz):
    return quiz[:-3] + "txt"


def main():
    rounds = int(sys.argv[1])
    pairs = list(zip(sys.argv[2::2], sys.argv[3::2]))
    saved = {}
    for quiz, _ in pairs:
        if os.path.exists(progress_file(quiz)):
            with open(progress_file(quiz), "rb") as f:
                saved[quiz] = f.read()
    samples = {quiz: [] for quiz, _ in pairs}
    for r in range(rounds):
        for k in range(len(pairs)):
            quiz, title = pairs[(k + r) % len(pairs)]
            if quiz in saved:
                with open(progress_file(quiz), "wb") as f:
                    f.write(saved[quiz])
            samples[quiz].append(start_once(quiz, title))
    for quiz, _ in pairs:
        print(f"{quiz} ({rounds} runs)")
        for name, index in (("processor", 0), ("wall", 1)):
            values = sorted(s[index] * 1000 for s in samples[quiz])
            print(f"  {name:9} median {statistics.median(values):7.0f} ms, "
                  f"range {values[0]:.0f} - {values[-1]:.0f} ms")


if __name__ == "__main__":
    main()
