#!/usr/bin/env bash
# Builds the engine and plays the demo scenario in demo/.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev zlib1g-dev fonts-dejavu-core
          console-setup-linux)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRELM_TESTS=OFF -DDRELM_BENCH=OFF
cmake --build build-play -j"$(nproc)" --target drelm drelm_engine plugin_sample
mkdir -p demo/DATA1/plugins
cp build-play/plugins/sample.so demo/DATA1/plugins/sample.so
mkdir -p demo/save
cd demo
exec ../build-play/drelm "$@"
