#!/usr/bin/env bash
# usage: run.sh TEST.js — runs one browser test file with node's test runner; skipped (77) when the
# npm packages that tools/install-deps.sh installs into tests/web/node_modules are missing, or when
# the test needs a player (ZIBEL_PLAYER) that is not built yet.
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  echo "SKIP: tests/web/node_modules is missing; bash tools/install-deps.sh installs it"
  exit 77
fi
if [ -n "${ZIBEL_PLAYER:-}" ] && [ ! -f "$ZIBEL_PLAYER" ]; then
  echo "SKIP: no player at $ZIBEL_PLAYER yet (the windows preset builds it)"
  exit 77
fi
exec node --test "$here/$1"
