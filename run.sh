#!/usr/bin/env bash
# Installs what is missing, builds, lays out build/dist and starts the teacher's program, or the
# program named first (./run.sh QuilmoZY starts the resource-library program).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
"$ROOT/scripts/setup.sh" -DQB_BUILD_TESTS=OFF -DQB_BUILD_BENCH=OFF
DIST=${QB_BUILD_DIR:-$ROOT/build}/dist
# Components and platform libraries installed by an earlier build are dropped when this
# build's differ; the program's start-up check then installs (and registers) the new ones.
SYSTEM=${QUILMO_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/Quilmo}/system
for f in "$DIST"/*.so "$DIST"/*.so.[0-9]*; do
  c=$(basename "$f")
  if [ -f "$SYSTEM/$c" ] && [ -f "$f" ] && ! cmp -s "$f" "$SYSTEM/$c"; then
    rm -f "$SYSTEM/$c"
  fi
done
PROGRAMS=(QuilmoTK QuilmoXK QuilmoZY Upload)
case "${1:-}" in
  QuilmoTK | QuilmoXK | QuilmoZY | Upload)
    if [ ! -x "$DIST/$1" ]; then
      echo "程序 $1 尚未建成。"
      exit 1
    fi
    prog=$1
    shift
    cd "$DIST"
    exec "./$prog" "$@"
    ;;
esac
for prog in "${PROGRAMS[@]}"; do
  if [ -x "$DIST/$prog" ]; then
    if [ "$prog" != QuilmoTK ]; then
      echo "教师程序 QuilmoTK 尚未建成，现在启动 $prog。"
    fi
    cd "$DIST"
    exec "./$prog" "$@"
  fi
done
echo "程序文件夹 $DIST 已就绪，但其中还没有可启动的程序。"
