#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures
# and builds the tree.
#
#   scripts/setup.sh              packages, configure and build in build/ (with the
#                                 tests and benchmarks)
#   scripts/setup.sh --games      only what building and playing the games needs; a new
#                                 build/ without the tests, and only the games built
#                                 (what scripts/run-slider.sh runs)
#   scripts/setup.sh --sanitize   the same in build-sanitize/ with ASan + UBSan
#   scripts/setup.sh --headless-only   the same in build-headless/ without the SDL
#                                 backend (a build that needs neither SDL nor X11)
#   scripts/setup.sh --no-build   packages only
#   scripts/setup.sh --web        packages only, with those of the web build besides
#                                 (Emscripten, Chromium); scripts/build-web.sh builds
#   scripts/setup.sh --windows    packages only, with those of the Windows build besides
#                                 (MinGW-w64, Wine); scripts/build-windows.sh builds
#
# BGI_BUILD_DIR overrides the build directory (relative paths are taken from the
# repository root).
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '--games --sanitize --headless-only --no-build --web --windows' "$@"
build=$((!opt_no_build && !opt_web && !opt_windows))

# What building and playing the games needs: the toolchain, the libraries under the
# platform layer (SDL2 and Xlib for the real window) and the faces and fonts the
# library ships, copied from these packages when the tree is configured (the faces
# that font requests resolve to, the bitmap and stroke fonts of the classic screen).
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libpng-dev libstb-dev
  fonts-liberation2 fonts-dejavu-core fonts-urw-base35 console-setup-linux hershey-fonts-data
)
# And what developing needs besides, unless --games: the test and benchmark frameworks,
# the X server and tools of the real-window tests (Xvfb; xdotool for input; xwininfo
# and xwd for finding and capturing windows); ImageMagick (its compare checks the
# installed library's pictures in scripts/check-install.sh), dpkg-dev (dpkg-shlibdeps)
# and lintian for scripts/package.sh, faketime, which holds the clock still for
# scripts/make-pictures.sh, valgrind for the instruction counts of scripts/bench.sh,
# and clang with its libFuzzer runtime for the fuzz targets (scripts/fuzz.sh).
if ((!opt_games)); then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
    xvfb xdotool x11-utils x11-apps imagemagick
    python3 clang-format dpkg-dev lintian valgrind
    faketime
    clang libclang-rt-dev
  )
fi

# The web build's (scripts/build-web.sh), only with --web: Emscripten (with Debian's
# node modules), dpkg-dev for apt-get source (FreeType's source package), HarfBuzz's
# hb-subset (libharfbuzz-bin), which cuts each page's faces down to the code page, gzip
# and brotli for the pages' precompressed files, and Chromium, whose headless mode
# loads the pages and takes screenshots of them.
if ((opt_web)); then
  packages+=(emscripten dpkg-dev libharfbuzz-bin gzip brotli chromium)
fi

# The Windows build's (scripts/build-windows.sh), only with --windows: MinGW-w64's cross
# compilers (posix threads) for 64 and 32 bits, Debian's Windows build of zlib, dpkg-dev
# for apt-get source (FreeType's and libpng's source packages), googletest's sources
# (/usr/src/googletest), Wine to run the programs, and zip for the packages.
if ((opt_windows)); then
  packages+=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
    dpkg-dev googletest wine wine64 zip unzip)
fi

installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

install_missing() {
  local missing=() p
  if ! command -v dpkg-query >/dev/null; then
    bgi_fail "this is not a Debian-based system; install by hand: ${packages[*]}"
  fi
  for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
  done
  if ((${#missing[@]} == 0)); then
    bgi_say "all packages are installed"
    return
  fi

  local as_root=()
  if ((EUID != 0)); then
    if command -v sudo >/dev/null; then
      as_root=(sudo)
    else
      bgi_fail "missing packages and neither root nor sudo: ${missing[*]}"
    fi
  fi
  bgi_say "installing ${missing[*]}"
  local apt_opts=(-o DPkg::Lock::Timeout=300)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -y \
    --no-install-recommends "${missing[@]}" </dev/null
}

configure_and_build() {
  local dir cache_args=() targets=()
  if ((opt_games)); then
    # A tree of its own is configured without the tests (whose frameworks are not
    # installed); a developer's tree is kept as it is. Only the games are built.
    dir="${BGI_BUILD_DIR:-build}"
    [[ -f "$(bgi_path "$dir")/CMakeCache.txt" ]] || cache_args=(-DBGI_TESTS=OFF -DBGI_BENCH=OFF)
    targets=(slider blaster)
  elif ((opt_sanitize)); then
    dir="${BGI_BUILD_DIR:-build-sanitize}"
    # Benchmarks measure the normal build; the sanitizer build only needs what runs.
    cache_args=(-DBGI_SANITIZE=ON -DBGI_BENCH=OFF -DBGI_TESTS=ON)
  elif ((opt_headless_only)); then
    dir="${BGI_BUILD_DIR:-build-headless}"
    cache_args=(-DBGI_BACKEND_SDL=OFF -DBGI_BENCH=OFF -DBGI_TESTS=ON)
  else
    dir="${BGI_BUILD_DIR:-build}"
    # The tests and benchmarks, also in a tree first configured for the games alone.
    cache_args=(-DBGI_TESTS=ON -DBGI_BENCH=ON)
  fi
  bgi_configure "$dir" "${cache_args[@]}"
  bgi_build "$dir" "${targets[@]}"
}

install_missing
if ((build)); then
  configure_and_build
fi
