#!/usr/bin/env bash
# Makes the dictation's clips: each word is spoken by espeak-ng with its French voice, then made
# small and stored as a WAV (mono 16-bit PCM at 11025 Hz, by sox) or as an MP3 (mono, 22050 Hz,
# 32 kbit/s, by ffmpeg with LAME), in turn, so that the quiz carries both formats. Running it again
# gives the same bytes. (Not 8-bit: Wine 8's player does not play a WAV whose sound data has an odd
# number of bytes, which an 8-bit mono clip has for an odd number of samples.)
# Needs the Debian packages espeak-ng, sox and ffmpeg. The clips are committed, so building and
# testing the quiz does not.
# usage: make_clips.sh [OUT_FOLDER]
set -euo pipefail
out=${1:-$(dirname "$0")}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# clip FILE WORD: the file's extension picks the format.
clip() {
  local file=$1 word=$2
  # -s 140: a little slower than the default 175 words a minute, as a dictation is read.
  espeak-ng -v fr -s 140 -w "$tmp/spoken.wav" "$word"
  case "$file" in
    *.wav) sox -R "$tmp/spoken.wav" -r 11025 -c 1 -b 16 "$out/$file" ;;
    *.mp3)
      # No tags and no Xing header: the file holds the word and nothing that names the tools.
      ffmpeg -loglevel error -y -i "$tmp/spoken.wav" -ar 22050 -ac 1 -codec:a libmp3lame -b:a 32k \
        -map_metadata -1 -id3v2_version 0 -write_xing 0 -fflags +bitexact "$out/$file"
      ;;
  esac
}

clip maison.wav maison
clip chateau.mp3 château
clip ecole.wav école
clip garcon.mp3 garçon
clip foret.wav forêt
clip oiseau.mp3 oiseau
clip fenetre.wav fenêtre
clip hibou.mp3 hibou
clip noel.wav Noël
