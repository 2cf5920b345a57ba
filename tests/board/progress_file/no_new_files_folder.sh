#!/usr/bin/env bash
# Runs the progress file's in-place test in a folder that takes no new files, as some shared
# folders are: a Linux directory made immutable with `chattr +i`. Its existing files stay writable,
# but nothing can be created, renamed or removed in it, even by root (the tests run as root, and
# Wine's server, which opens the files, runs as the same user). Exits 77 (skipped) where the
# attribute cannot be set, e.g. without the CAP_LINUX_IMMUTABLE capability.
#
# usage: no_new_files_folder.sh WINE_RUN PROGRESS_FILE_WIN_TESTS.exe
set -u
wine_run=$1 tests_exe=$2

# A run killed before its clean-up leaves its folder immutable: free it first.
for old in "$PWD"/no-new-files.*; do
  [ -d "$old" ] && chattr -i "$old" 2>/dev/null && rm -rf "$old"
done
folder=$(mktemp -d "$PWD/no-new-files.XXXXXX")
trap 'chattr -i "$folder" 2>/dev/null; rm -rf "$folder"' EXIT
printf 'old\r\n' > "$folder/$(basename "$tests_exe" .exe).txt"
if ! chattr +i "$folder" 2>/dev/null; then
  echo "skipped: chattr +i is not allowed here"
  exit 77
fi
if touch "$folder/probe" 2>/dev/null; then
  echo "skipped: the immutable folder still takes new files"
  exit 77
fi
ZIBEL_NO_NEW_FILES_FOLDER="$folder" bash "$wine_run" "$tests_exe" \
  --gtest_filter=ProgressSave.WithoutANewFileTheOldOneIsRewrittenInPlace
