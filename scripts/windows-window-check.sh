#!/usr/bin/env bash
# The two games built for Windows, each in a real window of the win32 backend under
# Wine (64-bit) on a fresh Xvfb display, and a program of two windows at once: driven with xdotool (keys, the pointer, a
# click, a resize, Alt+F4; the title once more at BGI_SCALE=2), their client area
# captured (ImageMagick's import) and compared with what the native build's headless
# backend shows for the same input. Prints the CPU that a game waiting for a key takes
# (its process and Wine's server), never failing on it. Takes about half a minute (a
# new Wine prefix: 10 s more).
#
#   scripts/windows-window-check.sh [TREE]
#
#   TREE   the Windows build's CMake tree (build-windows/x86_64/tree by default)
#
# BGI_NATIVE_BUILD names the native tree whose headless backend gives the pictures to
# compare with (build/ by default; its games are built when missing). Everything it
# writes goes to TREE/window-check/: the pictures of both sides (*.ppm), the scripts
# and logs, and Wine's prefix (kept for the next run). CTest runs it as the test
# windows.window_check of a native tree configured with BGI_CHECK_WINDOWS.
set -euo pipefail
exec </dev/null
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '[TREE]' "$@"
tree="$(realpath -m "${bgi_args[0]:-$bgi_root/build-windows/x86_64/tree}")"
native="$(bgi_native)"
work="$tree/window-check"
title="Windows BGI"


# The games (and the program of two windows) for Windows: built in the tree when it is
# there without them.
if [[ ! -f "$tree/games/slider/slider.exe" || ! -f "$tree/games/blaster/blaster.exe" ||
      ! -f "$tree/tests/programs/two_windows.exe" ]]; then
  [[ -f "$tree/CMakeCache.txt" ]] || bgi_fail "no Windows build in $tree (scripts/build-windows.sh makes it)"
  bgi_build "$tree" slider blaster two_windows >/dev/null
fi
wine=""
for w in /usr/lib/wine/wine64 wine64; do
  if command -v "$w" >/dev/null; then wine="$(command -v "$w")"; break; fi
done
[[ -n "$wine" ]] || bgi_fail "no wine64 (Debian's wine64 package; scripts/setup.sh --windows installs it)"
wineserver="$(dirname "$wine")/wineserver"
[[ -x "$wineserver" ]] || wineserver="$(command -v wineserver)" || bgi_fail "no wineserver beside $wine"
for tool in Xvfb xdotool xwininfo import convert compare; do
  command -v "$tool" >/dev/null || bgi_fail "no $tool (scripts/setup.sh installs it)"
done

# The headless side: the native games and program.
if [[ ! -x "$native/games/slider/slider" || ! -x "$native/games/blaster/blaster" ||
      ! -x "$native/tests/programs/two_windows" ]]; then
  bgi_native_targets slider blaster two_windows
fi

mkdir -p "$work"
rm -f "$work"/*.ppm "$work"/*.log
export WINEPREFIX="$work/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko prompts in a new prefix

# ---- the display ---------------------------------------------------------------------
xvfb_pid=""
game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  "$wineserver" -k 2>/dev/null || true  # this prefix's server only
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

rm -f "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.05
done
[[ -s "$work/display" ]] || bgi_fail "Xvfb did not start (see $work/xvfb.log)"
export DISPLAY=":$(head -1 "$work/display")"

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  bgi_say "making Wine's prefix ($WINEPREFIX)"
  "$wine" wineboot -i >"$work/wineboot.log" 2>&1 || bgi_fail "wineboot failed (see $work/wineboot.log)"
fi

# ---- what both sides share -----------------------------------------------------------
failures=0

# headless GAME SCRIPT: runs the native game on the headless backend in $work; its
# snapshots land there.
headless() {
  local game="$1"
  printf '%b' "$2" >"$work/$game-headless.txt"
  (cd "$work" && BGI_BACKEND=headless BGI_SCRIPT="$game-headless.txt" "$native/games/$game/$game") ||
    bgi_fail "$game: the headless run ended with status $?"
}

# start GAME [SCALE]: the game for Windows under Wine, on the win32 backend (at that
# BGI_SCALE).
start() {
  local game="$1"
  (cd "$work" && BGI_BACKEND=win32 BGI_SCALE="${2:-1}" exec "$wine" "$tree/games/$game/$game.exe") \
    >"$work/$game-wine.log" 2>&1 &
  game_pid=$!
}

# window WIDTH HEIGHT: the id of the viewable window titled $title whose X window is
# the client area of that size (waits up to 20 s).
window() {
  local width="$1" height="$2" id info
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
      info="$(xwininfo -id "$id" 2>/dev/null)" || continue
      if grep -q "Width: $width\$" <<<"$info" && grep -q "Height: $height\$" <<<"$info"; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# shot ID FILE: the window's client area as a PPM file; while $halve is 1, halved (each
# 2 by 2 block averaged: a picture scaled twice by whole pixels comes back exactly).
halve=0
shot() {
  import -window "$1" -depth 8 "ppm:$2"
  if ((halve)); then convert "$2" -scale 50% "$2"; fi
}

# differing A B GEOMETRY: how many pixels of that area (WxH+X+Y) differ between the
# pictures.
differing() {
  convert "$1" -crop "$3" +repage "$work/a.ppm"
  convert "$2" -crop "$3" +repage "$work/b.ppm"
  compare -metric AE "$work/a.ppm" "$work/b.ppm" null: 2>&1 || true
}

# until_same ID REFERENCE GEOMETRY NAME SECONDS: screenshots until the area shows what
# the reference shows there, for at most SECONDS; the last one is kept as NAME.ppm.
until_same() {
  local id="$1" reference="$2" geometry="$3" name="$4" seconds="$5" n=""
  local end=$((SECONDS + seconds))
  while :; do
    shot "$id" "$work/$name.ppm"
    n="$(differing "$work/$name.ppm" "$reference" "$geometry")"
    [[ "$n" == 0 ]] && break
    ((SECONDS < end)) || break
    sleep 0.2
  done
  if [[ "$n" == 0 ]]; then
    bgi_say "$name: $geometry the same as $(basename "$reference")"
  else
    bgi_say "$name: $n pixels of $geometry differ from $(basename "$reference") ($work/$name.ppm)" >&2
    failures=$((failures + 1))
  fi
}

# ended GAME STATUS: waits (10 s at most) for the game and checks its exit status.
ended() {
  local game="$1" want="$2" status=0
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    bgi_say "$game: still running 10 s after its last input" >&2
    failures=$((failures + 1))
    return
  fi
  wait "$game_pid" || status=$?
  game_pid=""
  if ((status == want)); then
    bgi_say "$game: ended with status $status"
  else
    bgi_say "$game: ended with status $status, not $want (see $work/$game-wine.log)" >&2
    failures=$((failures + 1))
  fi
}

# prefix_server: the pid of this prefix's Wine server (none: empty).
prefix_server() {
  local pid
  for pid in $(pgrep -x 'wineserver(64)?' || true); do
    if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -xF "WINEPREFIX=$WINEPREFIX" >/dev/null; then
      echo "$pid"
      return
    fi
  done
}

# cpu PID SECONDS: the percentage of one processor that the process used over that time.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
cpu() {
  local pid="$1" seconds="$2" server before after server_before server_after
  [[ "$(cat "/proc/$pid/comm" 2>/dev/null)" == *.exe ]] || { echo "(not measured: no game process)"; return; }
  server="$(prefix_server)"
  before="$(ticks "$pid")"
  server_before="$( [[ -n "$server" ]] && ticks "$server" || echo 0)"
  sleep "$seconds"
  after="$(ticks "$pid")"
  server_after="$( [[ -n "$server" ]] && ticks "$server" || echo 0)"
  local hz
  hz="$(getconf CLK_TCK)"
  awk -v a="$before" -v b="$after" -v c="$server_before" -v d="$server_after" -v hz="$hz" \
    -v s="$seconds" 'BEGIN { printf "%.1f%% (Wine'\''s server %.1f%%)", 100 * (b - a) / hz / s, 100 * (d - c) / hz / s }'
}

# ---- slider: the title, its CPU while it waits for a key, the opening scramble's
# invitation after Space, a larger window, and the close box (Alt+F4) -----------------
headless slider 'wait 3000\nsnap slider-title-headless.ppm\nkey Space\nwait 1000\nsnap slider-scramble-headless.ppm\nclose\n'
xdotool mousemove 1200 1000
start slider
id="$(window 640 480)" || bgi_fail "slider: no 640 by 480 window titled \"$title\" (see $work/slider-wine.log)"
xdotool windowfocus --sync "$id"
until_same "$id" "$work/slider-title-headless.ppm" 520x480+60+0 slider-title 15
bgi_say "slider: CPU while it waits on its title: $(cpu "$game_pid" 3)"
xdotool key space
until_same "$id" "$work/slider-scramble-headless.ppm" 220x160+0+0 slider-scramble 5
# Larger: what it showed stays, and the new strips are black.
xdotool windowsize "$id" 720 540
convert -size 720x540 xc:black "$work/black.ppm"
until_same "$id" "$work/slider-scramble-headless.ppm" 220x160+0+0 slider-resized 5
until_same "$id" "$work/black.ppm" 80x540+640+0 slider-resized-right 5
until_same "$id" "$work/black.ppm" 640x60+0+480 slider-resized-below 5
xdotool windowfocus --sync "$id"
xdotool key alt+F4
ended slider 0

# ---- slider at BGI_SCALE=2: its title, each pixel 2 by 2 -----------------------------
start slider 2
id="$(window 1280 960)" || bgi_fail "slider: no 1280 by 960 window at scale 2 (see $work/slider-wine.log)"
halve=1
until_same "$id" "$work/slider-title-headless.ppm" 520x480+60+0 slider-title-scale2 15
halve=0
xdotool windowfocus --sync "$id"
xdotool key alt+F4
ended slider 0

# ---- blaster: the intro, the ship at the pointer, a click that fires and scores, and
# the keys that end it (the areas that stay still on the real clock, as in its
# real-window test) -------------------------------------------------------------------
headless blaster 'wait 1000\nsnap blaster-intro-headless.ppm\nkey a\nwait 100\nkey a\nwait 100\nmove 100 300\nkey a\nwait 500\nsnap blaster-before-headless.ppm\nclick 100 300\nwait 2500\nsnap blaster-after-headless.ppm\nkey Esc\nwait 100\nkey n\nwait 100\nkey x\n'
xdotool mousemove 1200 1000
start blaster
id="$(window 800 600)" || bgi_fail "blaster: no 800 by 600 window titled \"$title\" (see $work/blaster-wine.log)"
xdotool windowfocus --sync "$id"
until_same "$id" "$work/blaster-intro-headless.ppm" 800x600+0+0 blaster-intro 10
bgi_say "blaster: CPU while it waits on its intro: $(cpu "$game_pid" 3)"
xdotool key --delay 100 a a
xdotool mousemove --window "$id" 100 300
xdotool key a
sleep 0.7
# the sky and quit hint, the ship, health and level
for area in 460x120+0+0 80x60+60+535 335x22+465+15; do
  until_same "$id" "$work/blaster-before-headless.ppm" "$area" blaster-before 2
done
xdotool click 1
sleep 2.5
for area in 460x120+0+0 80x60+60+535 335x22+465+15 160x26+555+38; do
  until_same "$id" "$work/blaster-after-headless.ppm" "$area" blaster-after 2
done
xdotool key --delay 200 Escape n x
ended blaster 0

# ---- two windows at once: each its own picture, a click and a key each reaching its
# window, the close box (Alt+F4) of one closing it alone, the last one's ending it ------
printf '%b' "wait 100\nwindow 0\nsnap two-first-headless.ppm\nwindow 1\nsnap two-second-headless.ppm\nclose\nwait 20\nwindow 0\nclose\n" >"$work/two-headless.txt"
(cd "$work" && BGI_BACKEND=headless BGI_SCRIPT=two-headless.txt "$native/tests/programs/two_windows" two-headless-record.txt) ||
  bgi_fail "two_windows: the headless run ended with status $?"
rm -f "$work/two-record.txt"
xdotool mousemove 1200 1000
(cd "$work" && BGI_BACKEND=win32 exec "$wine" "$tree/tests/programs/two_windows.exe" two-record.txt) \
  >"$work/two_windows-wine.log" 2>&1 &
game_pid=$!
title=first
first="$(window 300 200)" || bgi_fail "two_windows: no 300 by 200 window titled first (see $work/two_windows-wine.log)"
title=second
second="$(window 200 150)" || bgi_fail "two_windows: no 200 by 150 window titled second"
title="Windows BGI"
until_same "$first" "$work/two-first-headless.ppm" 300x200+0+0 two-first 10
until_same "$second" "$work/two-second-headless.ppm" 200x150+0+0 two-second 10
xdotool mousemove --window "$first" 50 60 click 1
xdotool windowfocus --sync "$first"
xdotool key a
xdotool mousemove --window "$second" 30 40 click 1
xdotool windowfocus --sync "$second"
xdotool key b
# The record's lines, without the carriage returns of a Windows text file.
record() { tr -d '\r' <"$work/two-record.txt" 2>/dev/null; }
expected=$'ready\nclick 0 50 60\nkey 0 97\nclick 1 30 40\nkey 1 98'
for _ in $(seq 50); do
  [[ "$(record)" == "$expected" ]] && break
  sleep 0.1
done
if [[ "$(record)" == "$expected" ]]; then
  bgi_say "two_windows: each window's click and key reached it"
else
  bgi_say "two_windows: the record is not what the clicks and keys give ($work/two-record.txt)" >&2
  failures=$((failures + 1))
fi
xdotool key alt+F4
for _ in $(seq 50); do
  [[ "$(record | tail -1)" == "closed 1" ]] && break
  sleep 0.1
done
if [[ "$(record | tail -1)" == "closed 1" ]] && xwininfo -id "$first" >/dev/null 2>&1; then
  bgi_say "two_windows: the second window's close box closed it alone"
else
  bgi_say "two_windows: after the second window's close box: $(record | tail -1)" >&2
  failures=$((failures + 1))
fi
xdotool windowfocus --sync "$first"
xdotool key alt+F4
ended two_windows 0

if ((failures)); then
  bgi_fail "$failures checks failed (pictures in $work)"
fi
bgi_say "both games and a program of two windows showed in real windows what they show headless"
