#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing and we may (root).
set -euo pipefail
packages=(cmake g++ make binutils libgtest-dev libbenchmark-dev libpng-dev libglu1-mesa-dev libegl-dev libgl-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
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
