#!/usr/bin/env bash
# Cross-builds the library, the headless backend, the tests, both games and the examples
# for Windows with Debian's MinGW-w64 (posix threads), runs the headless suite under Wine
# (64-bit), and packs dist/chalk-<version>-windows-<arch>.zip. See docs/windows.md.
#
#   scripts/build-windows.sh [--arch x86_64|i686|both] [--no-setup] [--no-tests]
#                            [--smoke] [--no-zip]
#
#   --arch        the target (x86_64 by default; both: x86_64 then i686)
#   --no-setup    skip scripts/setup.sh --windows (the packages)
#   --no-tests    build only (no suite under Wine)
#   --smoke       a short part of the suite under Wine (the labels smoke runs)
#   --no-zip      no zip and no check of it
#
# Everything goes to build-windows/: sources/ (Debian's source packages), <arch>/deps/
# (FreeType, libpng and GoogleTest built for the target), <arch>/tree/ (the CMake tree),
# <arch>/tree/faces/ (the shipped faces), wine-prefix/ (Wine's prefix). 32-bit programs
# are built and packed but not run: Debian's Wine runs them only with wine32 (i386).
#
# BGI_WINDOWS_JOBS sets the parallel jobs (4 by default).
set -euo pipefail

usage() { sed -n '2,21s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"; }

archs=(x86_64)
setup=1
tests=1
smoke=0
zip=1
while (($#)); do
  case "$1" in
    --arch)
      shift
      case "${1:-}" in
        x86_64 | i686) archs=("$1") ;;
        both) archs=(x86_64 i686) ;;
        *) echo "build-windows.sh: --arch takes x86_64, i686 or both" >&2; exit 2 ;;
      esac
      ;;
    --no-setup) setup=0 ;;
    --no-tests) tests=0 ;;
    --smoke) smoke=1 ;;
    --no-zip) zip=0 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "build-windows.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-windows"
sources="$out/sources"
jobs="${BGI_WINDOWS_JOBS:-4}"
version="$(sed -n 's/^project(chalk VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"

export WINEPREFIX="$out/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko prompts in a new prefix

((setup)) && "$root/scripts/setup.sh" --windows

# shellcheck source=lib/debian-source.sh
source "$root/scripts/lib/debian-source.sh"

log() { echo "build-windows.sh: $*"; }

# ---- the libraries below the platform, for the target ------------------------------
# Each from Debian's source package of the version installed natively, configured with
# Debian's options where the target has what they need. zlib is Debian's own Windows
# build (libz-mingw-w64-dev).
build_libpng() {
  local arch="$1" deps="$2"
  local src
  src="$(debian_source libpng1.6 libpng16-16 "$sources" build-windows.sh)"
  local stamp="$deps/libpng.built-from"
  [[ -f "$stamp" && "$(cat "$stamp")" == "$(basename "$src")" ]] && return
  log "building libpng ($(basename "$src")) for $arch"
  rm -rf "$deps/libpng-build" && mkdir -p "$deps/libpng-build"
  (cd "$deps/libpng-build" &&
    "$src/configure" --host="$arch-w64-mingw32" --prefix="$deps" --disable-shared \
      --enable-static CC="$arch-w64-mingw32-gcc-posix" CFLAGS=-O2 \
      CPPFLAGS="-I/usr/$arch-w64-mingw32/include" LDFLAGS="-L/usr/$arch-w64-mingw32/lib" \
      >"$deps/libpng-configure.log" 2>&1 &&
    make -j "$jobs" >"$deps/libpng-make.log" 2>&1 &&
    make install >>"$deps/libpng-make.log" 2>&1) || {
    echo "build-windows.sh: libpng's build failed; see $deps/libpng-*.log" >&2
    exit 1
  }
  basename "$src" >"$stamp"
}

build_freetype() {
  local arch="$1" deps="$2"
  local src
  src="$(debian_source freetype libfreetype6 "$sources" build-windows.sh)"
  local stamp="$deps/freetype.built-from"
  [[ -f "$stamp" && "$(cat "$stamp")" == "$(basename "$src")" ]] && return
  log "building FreeType ($(basename "$src")) for $arch"
  rm -rf "$deps/freetype-build" && mkdir -p "$deps/freetype-build"
  # Debian's options (debian/rules: --without-bzip2 --without-harfbuzz), with zlib
  # (Debian's Windows build) and libpng (above) as Debian links them; brotli, which
  # only WOFF2 fonts need, has no Windows build here.
  (cd "$deps/freetype-build" &&
    "$src/configure" --host="$arch-w64-mingw32" --prefix="$deps" --disable-shared \
      --enable-static --without-bzip2 --without-harfbuzz --without-brotli \
      --without-librsvg --with-zlib=yes --with-png=yes \
      CC="$arch-w64-mingw32-gcc-posix" CFLAGS=-O2 \
      ZLIB_CFLAGS="-I/usr/$arch-w64-mingw32/include" ZLIB_LIBS="-L/usr/$arch-w64-mingw32/lib -lz" \
      LIBPNG_CFLAGS="-I$deps/include/libpng16" LIBPNG_LIBS="-L$deps/lib -lpng16 -lz" \
      PKG_CONFIG_LIBDIR="$deps/lib/pkgconfig" >"$deps/freetype-configure.log" 2>&1 &&
    make -j "$jobs" >"$deps/freetype-make.log" 2>&1 &&
    make install >>"$deps/freetype-make.log" 2>&1) || {
    echo "build-windows.sh: FreeType's build failed; see $deps/freetype-*.log" >&2
    exit 1
  }
  basename "$src" >"$stamp"
}

# GoogleTest from Debian's googletest sources (/usr/src/googletest), for the target.
build_googletest() {
  local arch="$1" deps="$2"
  local have
  have="$(dpkg-query -W -f='${Version}' googletest)"
  local stamp="$deps/googletest.built-from"
  [[ -f "$stamp" && "$(cat "$stamp")" == "$have" ]] && return
  log "building GoogleTest ($have) for $arch"
  cmake -S /usr/src/googletest -B "$deps/googletest-build" -G Ninja \
    --toolchain "$root/cmake/toolchains/$arch-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$deps" \
    -DBGI_WINDOWS_DEPS="$deps" -Dgtest_disable_pthreads=OFF >"$deps/googletest.log" 2>&1 &&
    cmake --build "$deps/googletest-build" -j "$jobs" >>"$deps/googletest.log" 2>&1 &&
    cmake --install "$deps/googletest-build" >>"$deps/googletest.log" 2>&1 || {
    echo "build-windows.sh: GoogleTest's build failed; see $deps/googletest.log" >&2
    exit 1
  }
  echo "$have" >"$stamp"
}

# ---- the tree ------------------------------------------------------------------------
build_tree() {
  local arch="$1" deps="$2" tree="$3"
  # Test cases are listed under Wine as each test program is built, in parallel; a
  # 32-bit build, which has no Wine here to list them with, lists them when ctest runs.
  local discovery=POST_BUILD
  [[ "$arch" == x86_64 ]] || discovery=PRE_TEST
  local generator=()
  [[ -f "$tree/CMakeCache.txt" ]] || generator=(-G Ninja)
  cmake -S "$root" -B "$tree" "${generator[@]}" \
    --toolchain "$root/cmake/toolchains/$arch-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBGI_WINDOWS_DEPS="$deps" \
    -DSTB_INCLUDE_DIR=/usr/include/stb -DZLIB_LIBRARY="/usr/$arch-w64-mingw32/lib/libz.a" \
    -DBGI_BACKEND_SDL=OFF -DBGI_BACKEND_WIN32=ON -DBGI_BENCH=OFF \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE="$discovery" \
    >"$out/$arch/configure.log" 2>&1 || {
    cat "$out/$arch/configure.log" >&2
    exit 1
  }
  cmake --build "$tree" -j "$jobs"
}

# ---- the suite under Wine -------------------------------------------------------------
# Left out on Windows, each for its reason (docs/windows.md): fontconfig's answers to
# any face name and on a machine without faces, which Windows replaces with the face
# table; and a script face of a pitch that no font number asks for, which the table
# does not hold.
excluded='^(Surface\.RequestsResolveToTheFacesOfTheirNamesOrKinds|Surface\.GlyphInkBeyondTheBoxBlendsOverWhatLiesThere|NoFonts\..*|ShippedFaces\..*)$'

run_suite() {
  local tree="$1"
  # One Wine server for the whole run, which ends 10 s after its last program.
  wineserver -p10 2>/dev/null || true
  local started=$SECONDS
  local args=(--test-dir "$tree" -j "$jobs" --timeout 120 -E "$excluded")
  # The smoke part: the rasterizer's tables, the queue, the window, the headers, and one
  # example driven through its pipes.
  ((smoke)) && args+=(-R '^(Raster|Fill|Line|PlatformQueue|GraphicsWindow|ConsoleHeaders|Corpus/Examples.ShowWhatTheirAuthorsMeant/house)')
  ctest "${args[@]}" --output-on-failure | tail -n 4
  log "the suite under Wine took $((SECONDS - started)) s"
}

# ---- headers together with Windows' own ----------------------------------------------
# graphics.h with <windows.h> and with conio.h, in either order, from C and C++.
header_checks() {
  local arch="$1" include="$2"
  local dir="$out/$arch/headers"
  mkdir -p "$dir"
  local order lang
  for order in "windows.h graphics.h" "graphics.h windows.h" "conio.h graphics.h" \
    "graphics.h conio.h" "windows.h conio.h graphics.h"; do
    for lang in c c++; do
      local file="$dir/check.$([[ $lang == c ]] && echo c || echo cpp)"
      : >"$file"
      local h
      for h in $order; do echo "#include <$h>" >>"$file"; done
      cat >>"$file" <<'PROGRAM'
int main(void) {
  int (*keys[2])(void) = {getch, kbhit};
  (void)keys;
  return WM_LBUTTONDOWN == 0x0201 && WM_RBUTTONUP == 0x0205 ? 0 : 1;
}
PROGRAM
      local compiler="$arch-w64-mingw32-gcc-posix" std=-std=c99
      [[ $lang == c++ ]] && compiler="$arch-w64-mingw32-g++-posix" std=-std=c++11
      "$compiler" "$std" -Wall -Wextra -Werror -I"$include" -c "$file" -o "$dir/check.o" ||
        { echo "build-windows.sh: $lang with $order does not compile" >&2; exit 1; }
    done
  done
  log "headers: graphics.h with windows.h and conio.h in either order, C and C++: fine"
}

# ---- the zip ---------------------------------------------------------------------------
toolchain_line() {
  local arch="$1"
  local cxx="$arch-w64-mingw32-g++-posix"
  local threads runtime exceptions
  threads="$("$cxx" -v 2>&1 | sed -n 's/^Thread model: //p')"
  local macros
  macros="$(echo '#include <stdio.h>' | "$cxx" -dM -E -x c++ -)"
  if grep -q '_UCRT' <<<"$macros"; then runtime=ucrt; else runtime=msvcrt; fi
  if grep -q '__SEH__' <<<"$macros"; then exceptions=seh
  elif grep -q '__USING_SJLJ_EXCEPTIONS__' <<<"$macros"; then exceptions=sjlj
  else exceptions=dwarf; fi
  echo "$("$cxx" -dumpversion) ($cxx, Debian's MinGW-w64 $(dpkg-query -W -f='${Version}' mingw-w64-common)): C runtime $runtime, threads $threads, exceptions $exceptions"
}

make_zip() {
  local arch="$1" tree="$2" deps="$3"
  local name="chalk-$version-windows-$arch"
  local stage="$out/$arch/zip/$name"
  rm -rf "$out/$arch/zip" && mkdir -p "$stage/include" "$stage/lib" "$stage/bin/faces"
  cp "$root"/graphics/include/{graphics.h,bgi_api.h,conio.h,dos.h} "$stage/include/"
  cp "$tree/libbgi/libbgi.a" "$tree/libbgi/libbgi.dll.a" "$stage/lib/"
  cp "$tree/libbgi/libbgi.dll" "$tree/games/slider/slider.exe" "$tree/games/blaster/blaster.exe" "$stage/bin/"
  cp "$tree"/faces/* "$stage/bin/faces/"
  # What a static link needs besides: FreeType, libpng and zlib as built for the target.
  cp "$deps/lib/libfreetype.a" "$deps/lib/libpng16.a" "/usr/$arch-w64-mingw32/lib/libz.a" \
    "$stage/lib/"
  # Without the debugging information: the tree keeps it.
  "$arch-w64-mingw32-strip" "$stage"/bin/*.exe "$stage/bin/libbgi.dll"
  "$arch-w64-mingw32-strip" --strip-debug "$stage"/lib/*.a
  local libs="-lfreetype -lpng16 -lz"
  cat >"$stage/README.txt" <<TEXT
Chalk $version for Windows ($arch): the BGI graphics library, its two games and its faces.

  include\   graphics.h, conio.h, dos.h, bgi_api.h
  lib\       libbgi.a (static), libbgi.dll.a (import library of bin\libbgi.dll),
             libfreetype.a, libpng16.a and libz.a (a static link needs them too)
  bin\       slider.exe, blaster.exe, libbgi.dll, faces\ (the fonts' face files)

Build a program against the static library (nothing else to ship but faces\ beside it;
without faces\ the fonts come from Windows' own, %WINDIR%\Fonts):

  g++ prog.cpp -o prog.exe -DBGI_STATIC -Iinclude -Llib -lbgi $libs -lgdi32 -luser32 -lwinmm -static

or against the DLL (libbgi.dll beside the program):

  g++ prog.cpp -o prog.exe -Iinclude -Llib -lbgi.dll

A C program builds the same way with gcc, adding -lstdc++ after -lz (the library is C++). The games run as they are: bin\slider.exe.
Toolchain: GCC $(toolchain_line "$arch")
TEXT
  mkdir -p "$root/dist"
  rm -f "$root/dist/$name.zip"
  (cd "$out/$arch/zip" && zip -qr "$root/dist/$name.zip" "$name")
  log "dist/$name.zip: $(du -k "$root/dist/$name.zip" | cut -f1) KiB"
}

# Builds examples/house.c against the unpacked zip alone, as a MinGW user would, runs it
# headless under Wine and compares its picture with the native build's reference.
check_zip() {
  local arch="$1"
  local name="chalk-$version-windows-$arch"
  local dir="$out/$arch/zip-check"
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && unzip -q "$root/dist/$name.zip")
  local unpacked="$dir/$name"
  header_checks "$arch" "$unpacked/include"
  "$arch-w64-mingw32-gcc-posix" -std=c99 "$root/examples/house.c" -o "$unpacked/bin/house.exe" \
    -DBGI_STATIC -I"$unpacked/include" -L"$unpacked/lib" -lbgi -lfreetype -lpng16 -lz \
    -lstdc++ -lgdi32 -luser32 -lwinmm -static
  # And against the DLL: house-dll.exe beside libbgi.dll in bin\.
  "$arch-w64-mingw32-gcc-posix" -std=c99 "$root/examples/house.c" \
    -o "$unpacked/bin/house-dll.exe" -I"$unpacked/include" -L"$unpacked/lib" -lbgi.dll
  [[ "$arch" == x86_64 ]] || { log "house.exe built against the zip ($arch: not run)"; return; }
  printf 'wait 50\nsnap house.png\nkey a\n' >"$dir/script.txt"
  local program differ
  for program in house house-dll; do
    rm -f "$dir/house.png"
    (cd "$dir" && BGI_BACKEND=headless BGI_SCRIPT=script.txt \
      /usr/lib/wine/wine64 "$unpacked/bin/$program.exe")
    differ="$(compare -metric AE "$dir/house.png" "$root/tests/examples/ref/house.png" /dev/null 2>&1 || true)"
    [[ "$differ" == 0 ]] ||
      { echo "build-windows.sh: $program.exe from the zip: $differ pixels differ" >&2; exit 1; }
  done
  log "house.exe built against the zip alone (static, and on libbgi.dll) draws the reference picture under Wine"
}

for arch in "${archs[@]}"; do
  deps="$out/$arch/deps"
  mkdir -p "$deps" "$sources"
  build_libpng "$arch" "$deps"
  build_freetype "$arch" "$deps"
  build_googletest "$arch" "$deps"
  build_tree "$arch" "$deps" "$out/$arch/tree"
  if ((tests)) && [[ "$arch" == x86_64 ]]; then
    run_suite "$out/$arch/tree"
  fi
  if ((zip)); then
    make_zip "$arch" "$out/$arch/tree" "$deps"
    check_zip "$arch"
  fi
done
