#!/usr/bin/env bash
# Soaks both games, all four runs at once, in the build of setup.sh (build/):
#   - a monkey plays each game headless over hundreds of virtual hours (slider 500,
#     blaster 300), random keys and mouse from a generated script, resident memory
#     sampled along the run: it must level off, and the close box ends the game with
#     status 0 (tests/soak/monkey_soak.cpp);
#   - each game in a real window under Xvfb for 150 s of random xdotool input, ended
#     by its close box with status 0 (tests/soak/window_soak.cpp).
#
#   scripts/soak.sh            the long soaks (a few minutes)
#   scripts/soak.sh --short    the same, shorter (about 30 s: 40 and 4 virtual hours,
#                              20 s windows), for CI
#
# SOAK_SEED (default 1) seeds every monkey. BGI_BUILD_DIR overrides the build directory.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '--short' "$@"
if ((opt_short)); then
  slider_hours=40 blaster_hours=4 window_seconds=20
else
  slider_hours=500 blaster_hours=300 window_seconds=150
fi
seed="${SOAK_SEED:-1}"

bash "$bgi_root/scripts/setup.sh"
dir="$(bgi_path "${BGI_BUILD_DIR:-build}")"
soaks="$dir/tests/soak"

runs=(
  "monkey_soak $dir/games/slider/slider $slider_hours $seed"
  "monkey_soak $dir/games/blaster/blaster $blaster_hours $seed"
)
if [[ -x "$soaks/window_soak" ]]; then
  runs+=(
    "window_soak $dir/games/slider/slider $window_seconds $seed"
    "window_soak $dir/games/blaster/blaster $window_seconds $seed"
  )
else
  bgi_say "this build has no SDL backend: no real-window soak"
fi

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
pids=()
for i in "${!runs[@]}"; do
  # shellcheck disable=SC2086 # each run is a command and its arguments
  "$soaks"/${runs[$i]} >"$logs/$i" 2>&1 &
  pids+=($!)
done

passed=0 failed=0 skipped=0
for i in "${!runs[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  cat "$logs/$i"
  case "$status" in
    0) passed=$((passed + 1)) ;;
    77) skipped=$((skipped + 1)) ;;
    *)
      failed=$((failed + 1))
      bgi_say "FAILED (status $status): ${runs[$i]}"
      ;;
  esac
done
bgi_say "$passed passed, $failed failed, $skipped skipped"
((failed == 0))
