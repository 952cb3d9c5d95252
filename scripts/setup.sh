#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures
# and builds the tree.
#
#   scripts/setup.sh              packages, configure and build in build/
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

usage() {
  sed -n '2,17s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
}

sanitize=0
headless_only=0
build=1
web=0
windows=0
while (($#)); do
  case "$1" in
    --sanitize) sanitize=1 ;;
    --headless-only) headless_only=1 ;;
    --no-build) build=0 ;;
    --web)
      web=1
      build=0
      ;;
    --windows)
      windows=1
      build=0
      ;;
    -h | --help)
      usage
      exit 0
      ;;
    *)
      echo "setup.sh: unknown option '$1' (try --help)" >&2
      exit 2
      ;;
  esac
  shift
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building, testing and running the games needs: the toolchain, the libraries
# under the platform layer, the test and benchmark frameworks, the fonts that font
# requests resolve to (with the bitmap and stroke fonts of the classic screen), and the X server, library and tools of the real-window tests
# (Xvfb; Xlib; xdotool for input; xwininfo and xwd for finding and capturing windows);
# ImageMagick (its compare checks the installed library's pictures in
# scripts/check-install.sh), dpkg-dev (dpkg-shlibdeps, for scripts/package.sh),
# faketime, which holds the clock still for scripts/make-pictures.sh, valgrind for the
# instruction counts of scripts/bench.sh, and clang with its libFuzzer runtime for the
# fuzz targets (scripts/fuzz.sh).
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
  fonts-liberation2 fonts-dejavu-core fonts-urw-base35 console-setup-linux hershey-fonts-data
  xvfb libx11-dev xdotool x11-utils x11-apps imagemagick
  python3 clang-format dpkg-dev valgrind
  faketime
  clang libclang-rt-dev
)

# The web build's (scripts/build-web.sh), only with --web: Emscripten (with Debian's
# node modules), dpkg-dev for apt-get source (FreeType's source package), and Chromium,
# whose headless mode loads the pages and takes screenshots of them.
if ((web)); then
  packages+=(emscripten dpkg-dev chromium)
fi

# The Windows build's (scripts/build-windows.sh), only with --windows: MinGW-w64's cross
# compilers (posix threads) for 64 and 32 bits, Debian's Windows build of zlib, dpkg-dev
# for apt-get source (FreeType's and libpng's source packages), googletest's sources
# (/usr/src/googletest), Wine to run the programs, and zip for the packages.
if ((windows)); then
  packages+=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
    dpkg-dev googletest wine wine64 zip unzip)
fi

installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

install_missing() {
  local missing=() p
  if ! command -v dpkg-query >/dev/null; then
    echo "setup.sh: this is not a Debian-based system; install by hand: ${packages[*]}" >&2
    exit 1
  fi
  for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
  done
  if ((${#missing[@]} == 0)); then
    echo "setup.sh: all packages are installed"
    return
  fi

  local as_root=()
  if ((EUID != 0)); then
    if command -v sudo >/dev/null; then
      as_root=(sudo)
    else
      echo "setup.sh: missing packages and neither root nor sudo: ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "setup.sh: installing ${missing[*]}"
  local apt_opts=(-o DPkg::Lock::Timeout=300)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -y \
    --no-install-recommends "${missing[@]}" </dev/null
}

configure_and_build() {
  local dir cache_args=()
  if ((sanitize)); then
    dir="${BGI_BUILD_DIR:-build-sanitize}"
    # Benchmarks measure the normal build; the sanitizer build only needs what runs.
    cache_args=(-DBGI_SANITIZE=ON -DBGI_BENCH=OFF)
  elif ((headless_only)); then
    dir="${BGI_BUILD_DIR:-build-headless}"
    cache_args=(-DBGI_BACKEND_SDL=OFF -DBGI_BENCH=OFF)
  else
    dir="${BGI_BUILD_DIR:-build}"
  fi
  [[ "$dir" == /* ]] || dir="$root/$dir"

  # A tree configured before keeps its generator; a new one uses Ninja.
  local generator=()
  [[ -f "$dir/CMakeCache.txt" ]] || generator=(-G Ninja)
  cmake -S "$root" -B "$dir" "${generator[@]}" "${cache_args[@]}"
  cmake --build "$dir" -j "$(nproc)"
}

install_missing
if ((build)); then
  configure_and_build
fi
