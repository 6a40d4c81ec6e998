#!/usr/bin/env bash
# Installs, on a Debian machine, what torvel needs and is missing: `setup.sh` what building the
# program needs, `setup.sh test` also what its tests need. Uses apt-get as root, or through sudo;
# without either it says what to install and stops.
set -euo pipefail
# GMime reads the players' mails and writes the turn's, libxml2 reads the HTML ones, libsodium
# keys the forms' Kennung.
packages=(cmake ninja-build g++ pkg-config libgmime-3.0-dev libxml2-dev libsodium-dev)
if [ "${1:-}" = test ]; then
  packages+=(libgtest-dev libbenchmark-dev tmux libxml2-utils w3c-sgml-lib python3 clang
             libclang-rt-dev clang-tidy chromium strace)
fi
# The large ones, and what they are for, so that nobody is surprised by the download.
declare -A large=(
  [chromium]="about 300 MB: the browser test opens the page of a turn in headless Chromium"
  [clang]="about 150 MB: the fuzz targets are built with clang and libFuzzer"
  [clang-tidy]="about 50 MB: the static checks of the sources"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: missing Debian packages: ${missing[*]}"
for p in "${missing[@]}"; do
  [ -n "${large[$p]:-}" ] && echo "setup: large package $p (${large[$p]})"
done
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "setup: cannot install them: this user is not root and there is no sudo."
  echo "setup: please have them installed with: apt-get install ${missing[*]}"
  exit 1
fi
echo "setup: installing them with ${run[*]:+${run[*]} }apt-get"
"${run[@]}" apt-get update -qq
"${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
