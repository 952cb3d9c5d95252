#!/usr/bin/env bash
# Checks the pages of scripts/build-web.sh in headless Chromium: each page's canvas at
# rest against the headless backend's snapshot of the same program at rest (the same
# source built natively, in build-web/native). Not part of CI yet.
#
#   scripts/web-check.sh [NAME...]    by default: house fonts pies colours barchart
#
# A page whose program never comes to rest (the games' title screens flash) has no
# moment to compare at and is left out.
#
# Needs the pages (scripts/build-web.sh), Chromium and node (scripts/setup.sh --web);
# installs puppeteer-core from npm into build-web/node once.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-web"
names=("$@")
((${#names[@]})) || names=(house fonts pies colours barchart)
[[ -d "$out/pages" ]] || { echo "web-check.sh: no pages; run scripts/build-web.sh" >&2; exit 2; }

if [[ ! -d "$out/node/node_modules/puppeteer-core" ]]; then
  mkdir -p "$out/node"
  (cd "$out/node" && { [[ -f package.json ]] || npm init -y >/dev/null; } &&
    npm install --no-audit --no-fund puppeteer-core >/dev/null)
fi

# The snapshots: each program natively on the headless backend, after 3 s.
snaps="$out/check"
mkdir -p "$snaps"
targets=()
for name in "${names[@]}"; do
  case "$name" in slider | blaster) targets+=("$name") ;; *) targets+=("example_$name") ;; esac
done
cmake --build "$out/native" -j 4 --target "${targets[@]}" >/dev/null
for name in "${names[@]}"; do
  case "$name" in
    slider | blaster) program="$out/native/$name/$name" ;;
    *) program="$out/native/examples/$name" ;;
  esac
  printf 'wait 3000\nsnap %s\n' "$snaps/$name.png" >"$snaps/$name.script"
  (cd "$root/examples" && BGI_BACKEND=headless BGI_SCRIPT="$snaps/$name.script" \
    "$program" >/dev/null 2>&1) || true
  [[ -f "$snaps/$name.png" ]] || { echo "web-check.sh: no snapshot of $name" >&2; exit 1; }
  convert "$snaps/$name.png" -depth 8 "rgba:$snaps/$name.rgba"
  identify -format '%w %h\n' "$snaps/$name.png" >"$snaps/$name.size"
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
BGI_WEB_NODE="$out/node" node "$root/web/check.mjs" "http://127.0.0.1:$port" "$snaps" "${names[@]}"
