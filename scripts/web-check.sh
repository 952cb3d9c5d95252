#!/usr/bin/env bash
# Checks the pages of scripts/build-web.sh in headless Chromium against the native
# build (build-web/native, the headless backend), served on 127.0.0.1:
#   - the examples that come to rest: the canvas at rest against the headless
#     backend's snapshot of the same program after 3 s;
#   - both games and house run on a script (web/check/NAME.script) on the page's
#     virtual clock: each snapshot against the headless run of the same script, the
#     same input at the same virtual moments (house: resized, exposed, minimised);
#   - a robot solves a level of slider looking only at the canvas, in real time;
#   - blaster keeps at least 60 frames a second in play, by the page's clock;
#   - info's output after closegraph reaches the page's panel; a maximised window
#     follows the viewport; a window too large for the page's memory makes the page
#     say so;
#   - and prints each page's size, start-up time and CPU while it waits (figures).
# Text edge pixels off by 1 are reported (count and box), not failed.
#
#   scripts/web-check.sh            everything above
#   scripts/web-check.sh --smoke    house at rest, slider on its script, the robot
#   scripts/web-check.sh --ci       builds the pages first (scripts/build-web.sh, with
#                                   a job a core), then everything above; on fewer
#                                   than 8 cores the smoke part alone, and says so
#   scripts/web-check.sh TASK...    the tasks of web/check.mjs (e.g. rest:fonts script:slider)
#
# Needs the pages (scripts/build-web.sh), Chromium and node (scripts/setup.sh --web);
# installs puppeteer-core from npm into build-web/node once. BGI_CHROMIUM names the
# browser when it is not on PATH as chromium; BGI_WEB_JOBS the build's jobs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-web"
examples_at_rest=(house fonts pies colours barchart)
scripted=(slider blaster house)
smoke=(rest:house script:slider robot)
tasks=()
started=$SECONDS
mode="${1:-}"
if [[ "$mode" == --ci ]]; then
  export BGI_WEB_JOBS="${BGI_WEB_JOBS:-$(nproc)}"
  bash "$root/scripts/build-web.sh"
  echo "web-check.sh: the pages built in $((SECONDS - started)) s"
  mode=""
  if (($(nproc) < 8)); then
    echo "web-check.sh: $(nproc) cores, fewer than 8: the smoke part of the check alone (${smoke[*]})"
    mode=--smoke
  fi
fi
case "$mode" in
  --smoke) tasks=("${smoke[@]}") ;;
  -h | --help) sed -n '2,28s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"; exit 0 ;;
  "")
    for name in "${examples_at_rest[@]}"; do tasks+=("rest:$name"); done
    for name in "${scripted[@]}"; do tasks+=("script:$name"); done
    tasks+=(robot fps console viewport memory figures:slider,blaster,house)
    ;;
  *) tasks=("$@") ;;
esac
[[ -d "$out/pages" ]] || { echo "web-check.sh: no pages; run scripts/build-web.sh" >&2; exit 2; }

if [[ ! -d "$out/node/node_modules/puppeteer-core" ]]; then
  mkdir -p "$out/node"
  (cd "$out/node" && { [[ -f package.json ]] || npm init -y >/dev/null; } &&
    npm install --no-audit --no-fund puppeteer-core >/dev/null)
fi

program() {
  case "$1" in
    slider | blaster) echo "$out/native/games/$1/$1" ;;
    *) echo "$out/native/examples/$1" ;;
  esac
}

# Raw RGBA bytes and the size of each PNG in a folder, beside it.
raw_pictures() {
  local png
  for png in "$1"/*.png; do
    convert "$png" -depth 8 "rgba:${png%.png}.rgba"
    identify -format '%w %h\n' "$png" >"${png%.png}.size"
  done
}

# The native snapshots the tasks compare with.
check="$out/check"
targets=()
for task in "${tasks[@]}"; do
  case "$task" in
    rest:* | script:*) name="${task#*:}" ;;
    robot) name=slider ;;
    *) continue ;;
  esac
  case "$name" in slider | blaster) targets+=("$name") ;; *) targets+=("example_$name") ;; esac
done
# A native tree of the headless backend alone, made the first time.
if [[ ! -f "$out/native/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$out/native" -G Ninja -DBGI_BACKEND_SDL=OFF -DBGI_TESTS=OFF \
    -DBGI_BENCH=OFF >/dev/null
fi
((${#targets[@]})) && cmake --build "$out/native" -j "${BGI_WEB_JOBS:-4}" --target "${targets[@]}" >/dev/null
for task in "${tasks[@]}"; do
  case "$task" in
    rest:*)
      name="${task#rest:}"
      mkdir -p "$check/rest"
      printf 'wait 3000\nsnap %s\nclose\n' "$check/rest/$name.png" >"$check/rest/$name.script"
      (cd "$root/examples" && BGI_BACKEND=headless BGI_SCRIPT="$check/rest/$name.script" \
        "$(program "$name")" >/dev/null 2>&1) || true
      [[ -f "$check/rest/$name.png" ]] || { echo "web-check.sh: no snapshot of $name" >&2; exit 1; }
      convert "$check/rest/$name.png" -depth 8 "rgba:$check/rest/$name.rgba"
      identify -format '%w %h\n' "$check/rest/$name.png" >"$check/rest/$name.size"
      ;;
    script:*)
      name="${task#script:}"
      rm -rf "$check/script/$name"
      mkdir -p "$check/script/$name"
      (cd "$check/script/$name" && BGI_BACKEND=headless BGI_SCRIPT="$root/web/check/$name.script" \
        "$(program "$name")" >/dev/null 2>&1) || {
        echo "web-check.sh: the headless run of web/check/$name.script failed" >&2
        exit 1
      }
      raw_pictures "$check/script/$name"
      ;;
    robot)
      rm -rf "$check/ref"
      mkdir -p "$check/ref"
      cp "$root"/tests/games/slider/ref/*.png "$check/ref/"
      raw_pictures "$check/ref"
      ;;
  esac
done

# The pages, served on the loopback interface for as long as the check runs.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/pages" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
status=0
BGI_WEB_NODE="$out/node" node "$root/web/check.mjs" "http://127.0.0.1:$port" "$check" "${tasks[@]}" || status=$?
echo "web-check.sh: $((SECONDS - started)) s"
exit "$status"
