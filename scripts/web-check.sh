#!/usr/bin/env bash
# Checks the pages of scripts/build-web.sh in headless Chromium against the native
# build (the native tree's programs on the headless backend), served on 127.0.0.1:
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
#   - and prints each page's size (as stored and as sent compressed), start-up time,
#     first frame over an emulated 10 Mbit/s link with 40 ms of latency, and CPU while
#     it waits (figures).
# Text edge pixels off by 1 are reported (count and box), not failed. The tasks, and
# which of them make the smoke part, are listed in web/check/tasks.
#
#   scripts/web-check.sh            everything above
#   scripts/web-check.sh --smoke    house at rest, slider on its script, the robot
#   scripts/web-check.sh --ci       builds the pages first (scripts/build-web.sh), then
#                                   everything above; on fewer than 8 processors the
#                                   smoke part alone, and says so
#   scripts/web-check.sh TASK...    the tasks of web/check.mjs (e.g. rest:fonts script:slider)
#
# Needs the pages (scripts/build-web.sh), Chromium and node (scripts/setup.sh --web);
# installs puppeteer-core from npm into build-web/node once. The native pictures come
# from the native tree (build/, or BGI_NATIVE_BUILD), whose programs are built as
# needed. BGI_CHROMIUM names the browser when it is not on PATH as chromium; BGI_JOBS
# the jobs of the pages' build (BGI_WEB_JOBS, its older name, still counts).
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '--smoke --ci TASK...' "$@"
bgi_jobs_alias BGI_WEB_JOBS
export BGI_JOBS="$bgi_jobs"
out="$bgi_root/build-web"
native="$(bgi_native)"
all=() smoke=()
while read -r task words; do
  all+=("$task")
  [[ " $words " == *" smoke "* ]] && smoke+=("$task")
done < <(grep -v '^#' "$bgi_root/web/check/tasks")
started=$SECONDS
if ((opt_ci)); then
  bash "$bgi_root/scripts/build-web.sh"
  bgi_say "the pages built in $((SECONDS - started)) s"
  if ((${#bgi_args[@]} == 0 && !opt_smoke)) && bgi_small_machine "${smoke[*]}"; then
    opt_smoke=1
  fi
fi
if ((${#bgi_args[@]})); then
  tasks=("${bgi_args[@]}")
elif ((opt_smoke)); then
  tasks=("${smoke[@]}")
else
  tasks=("${all[@]}")
fi
[[ -d "$out/pages" ]] || { bgi_say "no pages; run scripts/build-web.sh" >&2; exit 2; }

# puppeteer-core, once; checks that run side by side wait for the one that installs it.
mkdir -p "$out/node"
(
  flock 9
  if [[ ! -d "$out/node/node_modules/puppeteer-core" ]]; then
    cd "$out/node"
    [[ -f package.json ]] || npm init -y >/dev/null
    npm install --no-audit --no-fund puppeteer-core >/dev/null
  fi
) 9>"$out/node.lock"

program() {
  case "$1" in
    slider | blaster) echo "$native/games/$1/$1" ;;
    *) echo "$native/examples/$1" ;;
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
((${#targets[@]} == 0)) || bgi_native_targets "${targets[@]}"
for task in "${tasks[@]}"; do
  case "$task" in
    rest:*)
      name="${task#rest:}"
      mkdir -p "$check/rest"
      printf 'wait 3000\nsnap %s\nclose\n' "$check/rest/$name.png" >"$check/rest/$name.script"
      (cd "$bgi_root/examples" && BGI_BACKEND=headless BGI_SCRIPT="$check/rest/$name.script" \
        "$(program "$name")" >/dev/null 2>&1) || true
      [[ -f "$check/rest/$name.png" ]] || bgi_fail "no snapshot of $name"
      convert "$check/rest/$name.png" -depth 8 "rgba:$check/rest/$name.rgba"
      identify -format '%w %h\n' "$check/rest/$name.png" >"$check/rest/$name.size"
      ;;
    script:*)
      name="${task#script:}"
      rm -rf "$check/script/$name"
      mkdir -p "$check/script/$name"
      (cd "$check/script/$name" && BGI_BACKEND=headless BGI_SCRIPT="$bgi_root/web/check/$name.script" \
        "$(program "$name")" >/dev/null 2>&1) || {
        bgi_fail "the headless run of web/check/$name.script failed"
      }
      raw_pictures "$check/script/$name"
      ;;
    robot)
      rm -rf "$check/ref"
      mkdir -p "$check/ref"
      cp "$bgi_root"/tests/games/slider/ref/*.png "$check/ref/"
      raw_pictures "$check/ref"
      ;;
  esac
done

# The pages, served on the loopback interface for as long as the check runs, each file
# in its precompressed form where the browser takes it (web/check/serve.py).
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 "$bgi_root/web/check/serve.py" "$port" "$out/pages" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
status=0
BGI_WEB_NODE="$out/node" node "$bgi_root/web/check.mjs" "http://127.0.0.1:$port" "$check" "${tasks[@]}" || status=$?
bgi_say "$((SECONDS - started)) s"
exit "$status"
