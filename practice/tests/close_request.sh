#!/usr/bin/env bash
# The student's program under a real X server, asked to close while a box or the modal chooser is
# open: by the teacher's program starting from the same program folder, or by SIGTERM. It must end
# in order (exit code 0, not killed, no crash) and keep the paper it had composed.
#   close_request.sh DIST_DIR
set -u
dist=$1
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 77; }
work=$(mktemp -d); xv=""; pid=""; tk=""
cleanup() {
  for p in $pid $tk; do kill "$p" 2>/dev/null; done
  [ -n "$xv" ] && kill "$xv" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & xv=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
win() { timeout 10 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l; }
at() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.8}"; }

# A fresh program folder, the student's program on its main window with a section listed.
start() {
  rm -rf "$work/app" "$work/root"; cp -a "$dist/." "$work/app"/; mkdir -p "$work/root"
  ( cd "$work/app" && HOME="$work/root" QUILMO_ROOT="$work/root/q" exec ./QuilmoXK >"$work/log" 2>&1 ) & pid=$!
  local c; c=$(win '^Quilmo$'); [ -n "$c" ] || { fail "no chooser"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$c")"
  at $((X + WIDTH / 2)) $((Y + HEIGHT * 91 / 100)) 1.5
  [ -n "$(win '^Quilmo-练习精灵$')" ] || { fail "no main window"; return 1; }
  at 136 137 # the first section: its questions are listed
}
# Waits until a box or the chooser is shown above the main window.
boxShown() {
  local n
  for _ in $(seq 40); do
    n=$(windows); [ "$n" -gt "$1" ] && return 0; sleep 0.1
  done
  return 1
}
# The program ends within a few seconds, by itself: exit code 0.
endsInOrder() {
  local code
  for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then fail "$1: still running"; kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=""; return 1; fi
  wait "$pid"; code=$?; pid=""
  [ "$code" = 0 ] || { fail "$1: ended with $code"; tail -n 5 "$work/log"; return 1; }
}

# 1. The box of 生成WORD段落答案 (no paper open, shown inside the engine's member) and the
#    teacher's program starting from the same folder.
if start; then
  before=$(windows)
  at 453 31 0.7; at 480 74 1
  if boxShown "$before"; then
    ( cd "$work/app" && HOME="$work/root" QUILMO_ROOT="$work/root/q" exec ./QuilmoTK >"$work/tk.log" 2>&1 ) & tk=$!
    endsInOrder "box of 生成WORD段落答案, teacher's program started"
    kill "$tk" 2>/dev/null; wait "$tk" 2>/dev/null; tk=""
  else
    fail "no box of 生成WORD段落答案"
  fi
fi

# 2. The count box of 将组合的试卷输出到WORD and SIGTERM: the paper begun is saved at the end.
if start; then
  before=$(windows)
  at 453 31 0.7; at 500 144 1.5
  if boxShown "$before"; then
    paper=$(ls "$work/app/WordFile/"*.docx 2>/dev/null | head -n 1)
    asked=$(date +%s.%N)
    kill -TERM "$pid"
    if endsInOrder "count box, SIGTERM"; then
      [ -n "$paper" ] && [ "$(stat -c %.9Y "$paper")" \> "$asked" ] || fail "the composed paper was not saved at the end"
    fi
  else
    fail "no count box"
  fi
fi

# 3. The modal chooser of 打开 and SIGTERM.
if start; then
  before=$(windows)
  at 96 30 1
  if boxShown "$before"; then
    kill -TERM "$pid"
    endsInOrder "chooser of 打开, SIGTERM"
  else
    fail "no chooser from 打开"
  fi
fi

[ "$failures" = 0 ] && echo "all close requests ended in order"
[ "$failures" = 0 ]
