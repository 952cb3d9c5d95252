#!/usr/bin/env bash
# Sets up what building and playing the games needs (only that), builds the games and
# starts the slider game in a real window (SDL backend).
#
#   scripts/run-slider.sh             build/ then build/games/slider/slider
#   scripts/run-slider.sh --sanitize  the whole developer set-up, from build-sanitize/
#
# Without a display, run it headless: BGI_BACKEND=headless BGI_SCRIPT=... (see README.md).
# scripts/test.sh installs and builds the rest (the tests, the benchmarks).
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '--sanitize' "$@"
if ((opt_sanitize)); then
  bash "$bgi_root/scripts/setup.sh" --sanitize
  dir="${BGI_BUILD_DIR:-build-sanitize}"
else
  bash "$bgi_root/scripts/setup.sh" --games
  dir="${BGI_BUILD_DIR:-build}"
fi
exec "$(bgi_path "$dir")/games/slider/slider"
