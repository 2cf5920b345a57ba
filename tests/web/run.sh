#!/usr/bin/env bash
# usage: run.sh TEST.js — runs one browser test file with node's test runner; skipped (77) when the
# npm packages that tools/install-deps.sh installs into tests/web/node_modules are missing.
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  echo "SKIP: tests/web/node_modules is missing; bash tools/install-deps.sh installs it"
  exit 77
fi
exec node --test "$here/$1"
