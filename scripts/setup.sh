#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing and we may (root), and
# those of the benchmark peers (llvmpipe's driver and EGL, pixman), which are optional: the peer
# comparison is built with whichever peers are found.
set -euo pipefail
# clang and its sanitizer runtime (libclang-rt-dev) build the second sanitizer configuration.
packages=(cmake g++ clang libclang-rt-dev make binutils libgtest-dev libbenchmark-dev libpng-dev libglu1-mesa-dev
          libegl-dev libgl-dev)
peer_packages=(libgl1-mesa-dri libegl-mesa0 libpixman-1-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
missing_peers=()
for p in "${peer_packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing_peers+=("$p")
done
if [ ${#missing_peers[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    missing+=("${missing_peers[@]}")
  else
    echo "benchmark peers left out, missing: ${missing_peers[*]}" >&2
  fi
fi
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "missing packages: ${missing[*]} (install them with: sudo apt-get install ${missing[*]})" >&2
    exit 1
  fi
fi
