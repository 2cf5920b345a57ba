#!/usr/bin/env bash
# usage: wine_round_trip.sh ZIBEL.EXE ZIBEL-PLAYER.EXE SOURCE_DIR QUIZ.TOML
#
# A player moves between the page and the Windows player: the page (made by zibel.exe html from
# the built executable) saves two typed answers; the player under Wine starts from that file,
# gets a third answer typed with real key presses, and writes the file on closing; the page loads
# the player's file and shows all three with their verdicts.
set -u
zibel=$1; player=$2; source_dir=$3; quiz=$4
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  echo "SKIP: tests/web/node_modules is missing; bash tools/install-deps.sh installs it"
  exit 77
fi
. "$source_dir/tools/wine-session.sh"
wine_session webtrip "$(pwd)/run" elsewhere
build_quiz "$quiz" "$work/capitales.exe" >/dev/null
"$wine_run" "$zibel" html "$(winpath "$work/capitales.exe")" -o "$(winpath "$work/capitales.html")" \
  >/dev/null || fail "zibel html"

node "$here/round_trip.js" save "$work/capitales.html" "$work/elsewhere" || fail "the page's save"
printf 'Paris\r\nRime\r\n\r\n' >"$work/page.txt"
cmp -s "$work/elsewhere/capitales.txt" "$work/page.txt" ||
  fail "the page saved: $(od -c "$work/elsewhere/capitales.txt" | head -n 5)"

start_quiz "$work/elsewhere" "$work/capitales.exe" "$work/wine.log" --name '^Trois capitales$'
xdotool key Tab Tab
xdotool type --delay 40 "Madrid"
xdotool key Return
shot player
close_quiz
printf 'Paris\r\nRime\r\nMadrid\r\n' >"$work/player.txt"
cmp -s "$work/elsewhere/capitales.txt" "$work/player.txt" ||
  fail "the player, started from the page's file, wrote: $(od -c "$work/elsewhere/capitales.txt" | head -n 5)"

shown=$(node "$here/round_trip.js" load "$work/capitales.html" "$work/elsewhere/capitales.txt") ||
  fail "the page's load"
want="Paris=BRAVO Rime=Quasiment Madrid=BRAVO | 2 / 3 | DEUX"
[ "$shown" = "$want" ] || fail "the page shows '$shown', want '$want'"
echo "ok: the page's file restores in the player, and the player's in the page"
