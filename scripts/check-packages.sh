#!/usr/bin/env bash
# The Debian packages used as a user uses them: builds them (scripts/package.sh
# --lintian: lintian must have nothing to say), installs them with dpkg into a
# temporary root of their own, and from there:
#
#   - chalk run on a C and a C++ example, headless, against the tests' reference
#     pictures, and on a classic-style file (void main, <iostream.h>);
#   - the games' --version, and their manual pages and desktop entries;
#   - chalk web on a program that ends by itself, its page checked in headless
#     Chromium (the page's output and its end), with the web library of build-web/;
#   - chalk windows on an example, the folder moved elsewhere and run under Wine
#     headless against the reference picture, with the Windows library of the zip
#     in dist/;
#
# then removes the packages again (dpkg --purge), and checks that nothing of theirs
# is left in the root.
#
#   scripts/check-packages.sh [--no-web] [--no-windows]
#
# After scripts/build-web.sh and scripts/build-windows.sh --arch x86_64 (as in CI);
# --no-web and --no-windows leave their parts out. The packages' dependencies come from
# the machine itself: the root's lib, share/fonts and the rest point to the machine's
# own folders, as apt would have installed them.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '--no-web --no-windows' "$@"
tmp="$(mktemp -d)"
server=""
cleanup() {
  [[ -z "$server" ]] || kill "$server" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
refs="$bgi_root/tests/examples/ref"
programs="$bgi_root/tests/tools/programs"
version="$(sed -n 's/^#define BGI_VERSION "\(.*\)"$/\1/p' "$bgi_root/graphics/include/graphics.h")"

echo "-- the packages, and lintian on them"
mapfile -t debs < <(bash "$bgi_root/scripts/package.sh" --lintian)
((${#debs[@]} == 3)) || bgi_fail "scripts/package.sh made ${#debs[@]} packages, not three"
for deb in "${debs[@]}"; do
  dpkg-deb -f "$deb" Package Version Section Depends | sed 's/^/   /'
done

# ---- the root ------------------------------------------------------------------------
# An empty dpkg database; the machine's own folders where the packages' dependencies
# would be (libraries, fonts, the C and C++ runtime's headers are not needed: the
# machine's compiler is the one that runs).
root="$tmp/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/usr/share" "$root/usr/lib"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
ln -s /usr/share/fonts "$root/usr/share/fonts"
echo "-- installing them into $root"
# (dpkg's word on each dependency that the root lacks goes to a log, shown on failure.)
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "${debs[@]}" \
  >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2 && bgi_fail "dpkg -i failed"; }
packages=()
for deb in "${debs[@]}"; do packages+=("$(dpkg-deb -f "$deb" Package)"); done
[[ "$(dpkg --root="$root" -l "${packages[@]}" | grep -c '^ii')" == 3 ]] ||
  bgi_fail "dpkg does not have the three packages installed in the root"
chalk="$root/usr/bin/chalk"
export XDG_CACHE_HOME="$tmp/cache"

[[ "$("$chalk" --version)" == "chalk $version" ]] || bgi_fail "chalk --version: $("$chalk" --version)"
for game in slider blaster; do
  [[ "$("$root/usr/games/$game" --version)" == "$game (Chalk) $version" ]] ||
    bgi_fail "$game --version says $("$root/usr/games/$game" --version)"
  [[ -f "$root/usr/share/man/man6/$game.6.gz" && -f "$root/usr/share/applications/$game.desktop" ]] ||
    bgi_fail "$game has no manual page or desktop entry"
done
[[ -f "$root/usr/share/man/man1/chalk.1.gz" ]] || bgi_fail "chalk has no manual page"
echo "-- chalk $version and the games answer --version; their manual pages are there"

# ---- chalk run -------------------------------------------------------------------------
# run SOURCE SCRIPT: chalk run SOURCE headless on the script, whose `check NAME`
# lines are snapshots that must equal the reference picture NAME.
run() {
  local source="$1" lines="$tmp/script.txt"
  bgi_checked_script "$2" "$tmp" "$lines"
  local status=0
  BGI_BACKEND=headless BGI_SCRIPT="$lines" timeout 120 "$chalk" run "$source" \
    >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
  ((status == 0)) || bgi_fail "chalk run $(basename "$source"): status $status: $(cat "$tmp/err.txt")"
  bgi_check_pictures "$refs" "$tmp"
  echo "-- chalk run $(basename "$source"): ${bgi_checks[*]:-its output} as expected"
}
run "$bgi_root/examples/house.c" $'wait 50\ncheck house\nkey a'
run "$bgi_root/examples/barchart.cpp" $'wait 50\ncheck barchart\nkey a'
# The classic file: built in classic mode (refused with --strict), its output as a
# classic compiler's program printed it (yellow edge 14, blue inside 1).
run "$programs/classic.cpp" $'wait 50\nkey a'
[[ "$(cat "$tmp/out.txt")" == "inside: 1, edge: 14" ]] ||
  bgi_fail "classic.cpp printed '$(cat "$tmp/out.txt")'"
if "$chalk" build --strict "$programs/classic.cpp" -o "$tmp/strict" 2>/dev/null; then
  bgi_fail "chalk build --strict took classic.cpp"
fi
echo "-- chalk build --strict refuses classic.cpp"

# ---- chalk web ---------------------------------------------------------------------------
if ((!opt_no_web)); then
  echo "-- chalk web, with build-web/tree's web library"
  cmake --install "$bgi_root/build-web/tree" --prefix "$tmp/web" >/dev/null
  export CHALK_WEB_LIBRARY="$tmp/web/share/chalk/web"
  "$chalk" web -v "$programs/page.c" -o "$tmp/page" >/dev/null 2>"$tmp/web-err.txt" || {
    cat "$tmp/web-err.txt" >&2
    bgi_fail "chalk web page.c failed"
  }
  grep '^chalk: the page carries' "$tmp/web-err.txt" | sed 's/^/   /'
  # Served by chalk web itself, on a port of its own.
  port=$((20000 + RANDOM % 20000))
  "$chalk" web "$programs/page.c" -o "$tmp/page" --serve --port "$port" >"$tmp/serve.txt" 2>&1 &
  server=$!
  for _ in $(seq 100); do
    grep -q serving "$tmp/serve.txt" 2>/dev/null && break
    sleep 0.1
  done
  chromium_flags=(--headless --disable-gpu --disable-quic --no-first-run
    --disable-background-networking --disable-component-update --disable-sync
    --user-data-dir="$tmp/chromium" --virtual-time-budget=20000 --window-size=800,700)
  ((EUID != 0)) || chromium_flags+=(--no-sandbox)
  timeout 120 chromium "${chromium_flags[@]}" --dump-dom "http://127.0.0.1:$port/" \
    >"$tmp/dom.html" 2>"$tmp/chromium.log" || true
  timeout 120 chromium "${chromium_flags[@]}" --screenshot="$tmp/page.png" \
    "http://127.0.0.1:$port/" >/dev/null 2>>"$tmp/chromium.log" || true
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=""
  grep -q 'centre 1, ring 14, corner 0' "$tmp/dom.html" ||
    bgi_fail "the page's output is not the program's: $(grep -o '<pre id="output">[^<]*' "$tmp/dom.html")"
  grep -q '<title>[^<]*(ended)</title>' "$tmp/dom.html" ||
    bgi_fail "the page did not end: $(grep -o '<title>[^<]*' "$tmp/dom.html")"
  echo "-- chalk web page.c: in headless Chromium the page printed what the program read and ended"
fi

# ---- chalk windows -----------------------------------------------------------------------
if ((!opt_no_windows)); then
  zip="$bgi_root/dist/chalk-$version-windows-x86_64.zip"
  [[ -f "$zip" ]] || bgi_fail "no $zip: scripts/build-windows.sh --arch x86_64 makes it"
  echo "-- chalk windows, with the Windows library of $(basename "$zip")"
  (cd "$tmp" && unzip -q "$zip")
  export CHALK_WINDOWS_LIBRARY="$tmp/chalk-$version-windows-x86_64"
  "$chalk" windows "$bgi_root/examples/house.c" -o "$tmp/house-windows" >/dev/null
  # Moved away from where it was built, and run from yet another folder.
  mkdir -p "$tmp/elsewhere/deeper" "$tmp/cwd"
  mv "$tmp/house-windows" "$tmp/elsewhere/deeper/house"
  [[ ! -e "$tmp/house-windows" ]] || bgi_fail "the build's folder is still there"
  export WINEPREFIX="$bgi_root/build-windows/wine-prefix" WINEDEBUG=-all
  [[ -d "$WINEPREFIX" ]] || WINEPREFIX="$tmp/wine-prefix"
  printf 'wait 50\nsnap house.png\nkey a\n' >"$tmp/cwd/script.txt"
  (cd "$tmp/cwd" && BGI_BACKEND=headless BGI_SCRIPT=script.txt timeout 300 \
    /usr/lib/wine/wine64 "$tmp/elsewhere/deeper/house/house.exe") >/dev/null 2>"$tmp/wine.log" || {
    tail -n 20 "$tmp/wine.log" >&2
    bgi_fail "house.exe under Wine failed"
  }
  differing="$(compare -metric AE "$tmp/cwd/house.png" "$refs/house.png" null: 2>&1 || true)"
  [[ "$differing" == 0 ]] || bgi_fail "house.exe under Wine: $differing pixels differ from the reference"
  echo "-- chalk windows house.c: moved elsewhere, house.exe under Wine draws the reference picture"
fi

# ---- removing them -------------------------------------------------------------------------
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null --purge "${packages[@]}" \
  >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2 && bgi_fail "dpkg --purge failed"; }
left="$(cd "$root" && find . ! -type d ! -path './var/lib/dpkg/*' ! -path ./usr/share/fonts)"
[[ -z "$left" ]] || bgi_fail "left in the root after dpkg --purge: $left"
bgi_say "the packages install, work and go without a trace"
