#!/usr/bin/env bash
# Builds torvel and starts it on a scratch copy of the sample game, so the sample stays clean.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target torvel >/dev/null
rm -rf scratch/sample
mkdir -p scratch/sample/spiel
cp sample/*.DAT scratch/sample/spiel/
cp -r web/. scratch/sample/ 2>/dev/null || true
cd scratch/sample/spiel
echo "Spiel in $(pwd): bitte als Dateiname BEISPIEL eingeben."
exec ../../../build/torvel
