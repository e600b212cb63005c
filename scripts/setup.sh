#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install what is missing, configure, build.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
  libsqlite3-dev sqlite3 libzip-dev libpugixml-dev libcurl4-openssl-dev libpulse-dev
  libssl-dev libgtest-dev libgmock-dev libbenchmark-dev libpng-dev zlib1g-dev libxcb1-dev
  libdeflate-dev libspng-dev libstb-dev
  fonts-noto-cjk xvfb xauth xdotool openbox poppler-utils
  libreoffice-writer-nogui
  libreoffice-math-nogui
  libreoffice-impress-nogui
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# 7-Zip: Debian 12 has 7zip; older releases only p7zip-full.
if ! command -v 7z >/dev/null 2>&1 && ! command -v 7zz >/dev/null 2>&1; then
  missing+=("7zip")
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "正在安装缺少的软件包: ${missing[*]}"
  as_root apt-get update
  if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; then
    # 7zip is not packaged everywhere; p7zip-full gives the same 7z command.
    fallback=("${missing[@]/7zip/p7zip-full}")
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${fallback[@]}"
  fi
fi

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${QB_BUILD_DIR:-$ROOT/build}
BUILD_TYPE=${QB_BUILD_TYPE:-Release}

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
