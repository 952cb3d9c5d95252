#!/usr/bin/env bash
# Builds the library, both games and the examples for the web (WebAssembly through
# Emscripten), each as a page of its own in build-web/pages/<name>/ (page.html, the
# program's .js, .wasm and .data), servable from any static host. See docs/web.md.
#
#   scripts/build-web.sh              packages (once), FreeType for the web (once),
#                                     the face table, configure and build
#   scripts/build-web.sh --no-setup   the same without checking the packages
#
# Steps:
#   1. scripts/setup.sh --web: Emscripten, Chromium (to look at the pages), dpkg-dev.
#   2. FreeType from Debian's source package of the very version of the native
#      libfreetype6 (a deb-src entry is added beside the system's sources), configured
#      as Debian configures it, compiled to WebAssembly into build-web/deps/freetype.
#   3. cmake --preset web (CMakePresets.json: Emscripten's toolchain, the web backend
#      alone, in build-web/tree), and the build.
#
# BGI_WEB_JOBS sets the build's parallel jobs (4 by default).
set -euo pipefail

usage() { sed -n '2,21s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"; }

setup=1
while (($#)); do
  case "$1" in
    --no-setup) setup=0 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "build-web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-web"
deps="$out/deps"
jobs="${BGI_WEB_JOBS:-4}"
# Emscripten's JavaScript tools find their modules there (Debian's node modules).
export NODE_PATH=/usr/share/nodejs

((setup)) && "$root/scripts/setup.sh" --web

# ---- FreeType for the web -----------------------------------------------------------
# shellcheck source=lib/debian-source.sh
source "$root/scripts/lib/debian-source.sh"

build_freetype() {
  local src
  src="$(debian_source freetype libfreetype6 "$deps" build-web.sh)"
  local stamp="$deps/freetype/built-from"
  if [[ -f "$stamp" && "$(cat "$stamp")" == "$(basename "$src")" ]]; then
    return
  fi
  echo "build-web.sh: building FreeType ($(basename "$src")) for the web"
  rm -rf "$deps/freetype-build" "$deps/freetype"
  mkdir -p "$deps/freetype-build"
  # Debian's options (debian/rules: --without-bzip2 --without-harfbuzz). zlib, libpng
  # and brotli, which Debian links, are not there for WebAssembly: FreeType then uses
  # its own copy of zlib for compressed fonts, and goes without PNG colour bitmaps and
  # WOFF2, none of which the outline glyphs of the faces here use. Threads are left
  # out (empty PTHREAD flags): the page has one thread.
  (cd "$deps/freetype-build" &&
    emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$deps/freetype" \
      --disable-shared --enable-static --without-bzip2 --without-harfbuzz \
      --without-zlib --without-png --without-brotli --without-librsvg \
      PTHREAD_CFLAGS= PTHREAD_LIBS= CFLAGS=-O2 >"$deps/freetype-configure.log" 2>&1 &&
    emmake make -j "$jobs" >"$deps/freetype-make.log" 2>&1 &&
    emmake make install >>"$deps/freetype-make.log" 2>&1) || {
    echo "build-web.sh: FreeType's build failed; see $deps/freetype-*.log" >&2
    exit 1
  }
  basename "$src" >"$stamp"
}

# ---- the tree --------------------------------------------------------------------
# The preset "web" (CMakePresets.json): Emscripten's toolchain, the web backend alone,
# the deps above; build-web/tree.
build_tree() {
  (cd "$root" && cmake --preset web)
  cmake --build "$out/tree" -j "$jobs"
}

build_freetype
build_tree
echo "build-web.sh: pages in $out/pages (to try them: python3 -m http.server --bind 127.0.0.1 --directory $out/pages 8000)"
