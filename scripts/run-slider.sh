#!/usr/bin/env bash
# Sets up, builds and starts the slider game in a real window (SDL backend).
#
#   scripts/run-slider.sh             build/ then build/games/slider/slider
#   scripts/run-slider.sh --sanitize  the same from build-sanitize/
#
# Without a display, run it headless: BGI_BACKEND=headless BGI_SCRIPT=... (see README.md).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

setup_args=()
dir="${BGI_BUILD_DIR:-build}"
while (($#)); do
  case "$1" in
    --sanitize)
      setup_args+=(--sanitize)
      dir="${BGI_BUILD_DIR:-build-sanitize}"
      ;;
    -h | --help)
      sed -n '2,7s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
      exit 0
      ;;
    *)
      echo "run-slider.sh: unknown option '$1' (try --help)" >&2
      exit 2
      ;;
  esac
  shift
done
[[ "$dir" == /* ]] || dir="$root/$dir"

bash "$root/scripts/setup.sh" "${setup_args[@]}"
exec "$dir/games/slider/slider"
