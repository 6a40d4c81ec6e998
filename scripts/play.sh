#!/usr/bin/env bash
# Builds torvel and starts it on a fresh copy of the sample game, from its first turn every
# time, so the sample stays clean.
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
exec ../../../build-play/torvel
