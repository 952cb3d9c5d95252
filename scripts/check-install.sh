#!/usr/bin/env bash
# Uses the library as a program outside the tree does, after the build: installs the
# build into a temporary prefix; builds the installed examples there, the C ones with
# pkg-config and C++ ones with CMake's find_package(bgi) (one on bgi::bgi, one on
# bgi::bgi_static), and a C project on bgi::bgi_static; runs some of them headless
# against the tests' reference pictures; undoes the install with the uninstall target;
# then builds the Debian packages (scripts/package.sh) and lists what they hold.
#
#   scripts/check-install.sh      after scripts/test.sh, on build/
#
# BGI_BUILD_DIR picks another build directory, as for setup.sh.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '' "$@"
build="$(bgi_path "${BGI_BUILD_DIR:-build}")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
refs="$bgi_root/tests/examples/ref"

echo "-- installing $build into a temporary prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
pc="$(find "$prefix" -name bgi.pc)"
[[ -n "$pc" ]] || bgi_fail "no bgi.pc installed"
pcdir="$(dirname "$pc")"
libdir="$(dirname "$pcdir")"
examples="$prefix/share/doc/chalk/examples"
export PKG_CONFIG_PATH="$pcdir"

version="$(sed -n 's/^#define BGI_VERSION "\(.*\)"$/\1/p' "$prefix/include/bgi/graphics.h")"
[[ "$(pkg-config --modversion bgi)" == "$version" ]] ||
  bgi_fail "pkg-config --modversion bgi says '$(pkg-config --modversion bgi)', graphics.h '$version'"
flags="$(pkg-config --cflags --libs bgi)"
[[ "$flags" != *SDL* && "$flags" != *X11* ]] || bgi_fail "pkg-config --libs bgi names SDL or X11: $flags"
echo "-- pkg-config: bgi $version: $flags"

echo "-- C examples with gcc and pkg-config"
mkdir -p "$tmp/c"
for source in "$examples"/*.c; do
  name="$(basename "$source" .c)"
  # shellcheck disable=SC2086 # pkg-config's flags are words
  gcc -std=c99 -Wall -Wextra -pedantic -Werror "$source" -o "$tmp/c/$name" $flags -lm
done

# One linked with the static library, as docs/installing.md shows.
# shellcheck disable=SC2046
gcc -std=c99 -Wall -Wextra -pedantic -Werror "$examples/pies.c" -o "$tmp/c/pies_static" \
  $(pkg-config --cflags bgi) $(pkg-config --static --libs bgi | sed 's/-lbgi\b/-l:libbgi.a/') -lm

echo "-- C++ examples with CMake and find_package(bgi)"
mkdir -p "$tmp/cxx"
cat >"$tmp/cxx/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(examples CXX)
find_package(bgi REQUIRED COMPONENTS static)
add_executable(barchart $examples/barchart.cpp)
target_link_libraries(barchart PRIVATE bgi::bgi)
add_executable(colours $examples/colours.cpp)
target_link_libraries(colours PRIVATE bgi::bgi_static)
CMAKE
cmake -S "$tmp/cxx" -B "$tmp/cxx/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_STANDARD=11 \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -pedantic -Werror" >/dev/null
cmake --build "$tmp/cxx/build" >/dev/null

echo "-- a C project with CMake on bgi::bgi_static (the C++ runtime and libm come with it)"
mkdir -p "$tmp/cproject"
cat >"$tmp/cproject/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(cproject C)
find_package(bgi REQUIRED COMPONENTS static)
add_executable(pies_cmake $examples/pies.c)
target_link_libraries(pies_cmake PRIVATE bgi::bgi_static)
CMAKE
cmake -S "$tmp/cproject" -B "$tmp/cproject/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_STANDARD=99 -DCMAKE_C_FLAGS="-Wall -Wextra -pedantic -Werror" >/dev/null
cmake --build "$tmp/cproject/build" >/dev/null
[[ -f "$prefix/share/doc/chalk/docs/pictures/slider.png" ]] ||
  bgi_fail "the README's pictures are not installed beside it (docs/pictures/)"

# What each program loads: libbgi.so alone (SDL and X11 come through it), or for the
# static one no libbgi.so at all.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
for program in "$tmp/c/house" "$tmp/cxx/build/barchart"; do
  libraries="$(needed "$program" | tr '\n' ' ')"
  [[ "$libraries" == *libbgi.so.* && "$libraries" != *SDL* && "$libraries" != *X11* ]] ||
    bgi_fail "$(basename "$program") needs $libraries"
  LD_LIBRARY_PATH="$libdir" ldd "$program" | grep "libbgi.so.* => $libdir/libbgi.so" >/dev/null ||
    bgi_fail "$(basename "$program") does not load $libdir/libbgi.so"
done
for program in "$tmp/cxx/build/colours" "$tmp/c/pies_static" "$tmp/cproject/build/pies_cmake"; do
  [[ "$(needed "$program")" != *libbgi* ]] || bgi_fail "$(basename "$program") (static) needs libbgi.so"
done
echo "-- house and barchart load $(needed "$tmp/c/house" | grep libbgi); colours and pies_static" \
  "have the library inside"

# Runs PROGRAM headless on a script whose lines `check NAME` become snapshots that must
# equal the reference picture NAME, pixel for pixel; the program must end with status 0
# and say nothing on stderr (so it drew with the installed faces, not the machine's).
# A program linked with the static library finds the faces where the installation was
# configured to be, not in this temporary prefix: BGI_FACES names the folder for it.
run() {
  local program="$1" status=0 lines name
  lines="$tmp/$(basename "$program").script"
  bgi_checked_script "$2" "$tmp" "$lines"
  local faces=""
  [[ "$(needed "$program")" == *libbgi* ]] || faces="$prefix/share/chalk/faces"
  BGI_BACKEND=headless BGI_SCREEN=1280x800 BGI_SCRIPT="$lines" LD_LIBRARY_PATH="$libdir" \
    BGI_FACES="$faces" timeout 60 "$program" >/dev/null 2>"$tmp/stderr" || status=$?
  ((status == 0)) || bgi_fail "$(basename "$program") ended with status $status: $(cat "$tmp/stderr")"
  [[ ! -s "$tmp/stderr" ]] || bgi_fail "$(basename "$program") said: $(cat "$tmp/stderr")"
  bgi_check_pictures "$refs" "$tmp"
  for name in "${bgi_checks[@]}"; do echo "-- $name: as its reference"; done
}
run "$tmp/c/house" $'wait 50\ncheck house\nkey a'
run "$tmp/c/fonts" $'wait 50\ncheck fonts\nkey a'
run "$tmp/c/pies_static" $'wait 50\ncheck pies\nkey a\nwait 50\ncheck pies-cleared\nkey a'
run "$tmp/cxx/build/barchart" $'wait 50\ncheck barchart\nkey a'
run "$tmp/cxx/build/colours" $'wait 50\ncheck colours\nkey a\nwait 50\ncheck colours-background\nkey a'
run "$tmp/cproject/build/pies_cmake" $'wait 50\ncheck pies\nkey a\nwait 50\ncheck pies-cleared\nkey a'

echo "-- the uninstall target"
cmake --build "$build" --target uninstall >/dev/null
left="$(find "$prefix" ! -type d)"
[[ -z "$left" ]] || bgi_fail "left after the uninstall target: $left"
left="$(find "$prefix" -type d \( -name bgi -o -name chalk \))"
[[ -z "$left" ]] || bgi_fail "folders left after the uninstall target: $left"
echo "-- it removed every file the install wrote, and the project's folders"

echo "-- the Debian packages"
mapfile -t debs < <(bash "$bgi_root/scripts/package.sh")
for deb in "${debs[@]}"; do
  dpkg-deb -I "$deb"
  dpkg-deb -c "$deb"
done
bgi_say "the installed library works; ${debs[*]}"
