#!/usr/bin/env bash
# Builds torvel and starts it on a fresh copy of the sample game, from its first turn every
# time, so the sample stays clean. The next turn of that copy: see README ("Using it").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVEL_TESTS=OFF >/dev/null
cmake --build build-play --target torvel >/dev/null
rm -rf scratch/sample
mkdir -p scratch/sample/spiel
cp sample/*.DAT scratch/sample/spiel/
cp -r web/. scratch/sample/
cd scratch/sample/spiel
echo "Spiel in $(pwd): bitte als Dateiname BEISPIEL eingeben."
# torvel's full screen would hide the hint at once: at a terminal it waits to be read.
if [ -t 0 ] && [ -t 1 ]; then
  read -r -p "Weiter mit Return " _
fi
exec ../../../build-play/torvel
