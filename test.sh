#!/usr/bin/env bash
# Builds the engine twice (plain, and with the address and undefined-behaviour
# sanitizers), runs every test of both trees, and builds the benchmarks.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev zlib1g-dev
          fonts-dejavu-core console-setup-linux fontconfig googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev lua5.4
          strace)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

JOBS=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRELM_TESTS=ON -DDRELM_BENCH=ON -DDRELM_SANITIZE=OFF -DDRELM_WERROR=ON
cmake --build build -j"$JOBS"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDRELM_TESTS=ON -DDRELM_SANITIZE=ON -DDRELM_BENCH=OFF -DDRELM_WERROR=ON
cmake --build build-asan -j"$JOBS"

if command -v clang++ >/dev/null 2>&1 && [ -n "$(ls fuzz/*.cpp 2>/dev/null)" ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDRELM_TESTS=OFF -DDRELM_BENCH=OFF -DDRELM_FUZZ=ON -DDRELM_WERROR=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
  cmake --build build-fuzz -j"$JOBS" --target fuzz_all
fi

export DRELM_BACKEND=headless SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
# The tests make their directories in a temporary directory of this run's
# own; every test removes what it made, so it must be empty at the end.
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/drelm-test-run-XXXXXX")
status=0
(export TMPDIR="$run_tmp"; cd build && ctest --no-tests=error --output-on-failure -j"$JOBS" --timeout 300) || status=1
(export TMPDIR="$run_tmp"; cd build-asan && ctest --no-tests=error --output-on-failure -j"$JOBS" --timeout 600) || status=1
left=$(find "$run_tmp" -mindepth 1 -maxdepth 1 -type d)
if [ -n "$left" ]; then
  echo "test.sh: the tests left these directories in the temporary directory:" >&2
  echo "$left" >&2
  status=1
fi
rm -rf "$run_tmp"
exit $status
