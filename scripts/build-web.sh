#!/usr/bin/env bash
# Builds the library, both games and the examples for the web (WebAssembly through
# Emscripten), each as a page of its own in build-web/pages/<name>/ (page.html, the
# program's .js, .wasm and .data), servable from any static host. See docs/web.md.
#
#   scripts/build-web.sh              packages (once), FreeType for the web (once),
#                                     configure and build
#   scripts/build-web.sh --no-setup   the same without checking the packages
#
# Steps:
#   1. scripts/setup.sh --web: Emscripten, Chromium (to look at the pages), dpkg-dev.
#   2. FreeType from Debian's source package of the very version of the native
#      libfreetype6 (a deb-src entry is added beside the system's sources), configured
#      as Debian configures it, compiled to WebAssembly once for each version of it and
#      of Emscripten, in the cache (~/.cache/chalk/web-deps/, scripts/lib/common.sh);
#      build-web/deps/freetype points there.
#   3. cmake --preset web (CMakePresets.json: Emscripten's toolchain, the web backend
#      alone, in build-web/tree), and the build.
#
# BGI_JOBS sets the build's parallel jobs (the number of processors by default;
# BGI_WEB_JOBS, its older name, still counts where BGI_JOBS is not set).
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '--no-setup' "$@"
bgi_jobs_alias BGI_WEB_JOBS
out="$bgi_root/build-web"
deps="$out/deps"
# Emscripten's JavaScript tools find their modules there (Debian's node modules).
export NODE_PATH=/usr/share/nodejs

((opt_no_setup)) || "$bgi_root/scripts/setup.sh" --web

# ---- FreeType for the web -----------------------------------------------------------
# shellcheck source=lib/debian-source.sh
source "$bgi_root/scripts/lib/debian-source.sh"

# make_freetype PREFIX: FreeType built for the web into PREFIX.
make_freetype() {
  local prefix="$1" src
  src="$(debian_source freetype libfreetype6 "$deps" build-web.sh)"
  bgi_say "building FreeType ($(basename "$src")) for the web"
  rm -rf "$deps/freetype-build"
  mkdir -p "$deps/freetype-build"
  # The modules a page needs: the drivers of the shipped faces (TrueType, and CFF for
  # OpenType's), the tables below them (sfnt; psaux and psnames, which CFF uses), the
  # hinters and both renderers (antialiased and monochrome), and gzip, which sfnt's
  # WOFF reader calls. Debian's build has every module; these are the very ones that
  # draw these faces there. The others (Type 1, CID, PFR, Type 42, Windows FNT, PCF,
  # BDF, the validators, SDF, SVG, the cache, LZW and bzip2 streams) only make each
  # page's code larger.
  cat >"$deps/freetype-build/modules.cfg" <<'MODULES'
FONT_MODULES += truetype
FONT_MODULES += cff
FONT_MODULES += sfnt
HINTING_MODULES += autofit
HINTING_MODULES += pshinter
RASTER_MODULES += smooth
RASTER_MODULES += raster
AUX_MODULES += psaux
AUX_MODULES += psnames
AUX_MODULES += gzip
BASE_EXTENSIONS += ftbbox.c
BASE_EXTENSIONS += ftbitmap.c
BASE_EXTENSIONS += ftglyph.c
BASE_EXTENSIONS += ftmm.c
BASE_EXTENSIONS += ftsynth.c
MODULES
  # Debian's options (debian/rules: --without-bzip2 --without-harfbuzz). zlib, libpng
  # and brotli, which Debian links, are not there for WebAssembly: FreeType then uses
  # its own copy of zlib for compressed fonts, and goes without PNG colour bitmaps and
  # WOFF2, none of which the outline glyphs of the faces here use. Threads are left
  # out (empty PTHREAD flags): the page has one thread.
  (cd "$deps/freetype-build" &&
    emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
      --disable-shared --enable-static --without-bzip2 --without-harfbuzz \
      --without-zlib --without-png --without-brotli --without-librsvg \
      PTHREAD_CFLAGS= PTHREAD_LIBS= CFLAGS=-Oz >"$deps/freetype-configure.log" 2>&1 &&
    emmake make -j "$bgi_jobs" MODULES_CFG="$deps/freetype-build/modules.cfg" \
      >"$deps/freetype-make.log" 2>&1 &&
    emmake make install MODULES_CFG="$deps/freetype-build/modules.cfg" \
      >>"$deps/freetype-make.log" 2>&1) || {
    bgi_say "FreeType's build failed; see $deps/freetype-*.log" >&2
    return 1
  }
}

# The cache's folder is named by what the build depends on: FreeType's version,
# Emscripten's, and the recipe above.
freetype() {
  local recipe key
  recipe="$(declare -f make_freetype | sha256sum | cut -c1-10)"
  key="$(bgi_cache_key freetype "$(dpkg-query -W -f='${Version}' libfreetype6)" \
    emscripten "$(dpkg-query -W -f='${Version}' emscripten)" "$recipe")"
  local cached
  cached="$(bgi_cache_dir web-deps)/$key"
  bgi_cached "$cached" make_freetype
  mkdir -p "$deps"
  rm -rf "$deps/freetype"
  ln -s "$cached" "$deps/freetype"
}

# ---- the tree --------------------------------------------------------------------
# The preset "web" (CMakePresets.json): Emscripten's toolchain, the web backend alone,
# the deps above; build-web/tree.
build_tree() {
  (cd "$bgi_root" && cmake --preset web >"$out/configure.log" 2>&1) || {
    cat "$out/configure.log" >&2
    bgi_fail "configuring build-web/tree failed"
  }
  bgi_build "$out/tree"
}

freetype
build_tree
bgi_say "pages in $out/pages (to try them: python3 -m http.server --bind 127.0.0.1 --directory $out/pages 8000)"
