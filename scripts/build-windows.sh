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
#   --no-tests    build without the tests (no suite under Wine)
#   --smoke       a short part of the suite under Wine (about 90 tests: the
#                 rasterizer, the queue, the window, the headers, one example)
#   --no-zip      no zip and no check of it
#
# Everything goes to build-windows/: sources/ (Debian's source packages), <arch>/tree/
# (the CMake tree; tree/faces/ the shipped faces), wine-prefix/ (Wine's prefix).
# FreeType, libpng and GoogleTest built for the target are kept in the cache
# (~/.cache/chalk/windows-deps/, scripts/lib/common.sh), once for each version of them
# and of the cross compilers; <arch>/deps and <arch>/googletest point there. 32-bit
# programs are built without their tests and packed but not run where Debian's Wine has
# no 32-bit loader (wine32, of the i386 architecture).
#
# BGI_JOBS sets the parallel jobs (the number of processors by default;
# BGI_WINDOWS_JOBS, its older name, still counts where BGI_JOBS is not set).
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '--arch= --no-setup --no-tests --smoke --no-zip' "$@"
case "${opt_arch:-x86_64}" in
  x86_64 | i686) archs=("${opt_arch:-x86_64}") ;;
  both) archs=(x86_64 i686) ;;
  *) bgi_usage_error "--arch takes x86_64, i686 or both" ;;
esac
bgi_jobs_alias BGI_WINDOWS_JOBS
jobs="$bgi_jobs"
out="$bgi_root/build-windows"
sources="$out/sources"
version="$(sed -n 's/^project(chalk VERSION \([0-9.]*\).*/\1/p' "$bgi_root/CMakeLists.txt")"

export WINEPREFIX="$out/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko prompts in a new prefix

((opt_no_setup)) || "$bgi_root/scripts/setup.sh" --windows

# shellcheck source=lib/debian-source.sh
source "$bgi_root/scripts/lib/debian-source.sh"

log() { bgi_say "$@"; }

# The loader that runs the target's programs: wine64 for x86_64, Wine's 32-bit loader
# (the wine32 package) for i686; none where that is not installed.
loader() {
  case "$1" in
    x86_64) echo /usr/lib/wine/wine64 ;;
    i686) [[ -x /usr/lib/wine/wine ]] && echo /usr/lib/wine/wine ;;
  esac
  return 0
}

version_of() { dpkg-query -W -f='${Version}' "$1"; }

# ---- the libraries below the platform, for the target ------------------------------
# Each from Debian's source package of the version installed natively, configured with
# Debian's options where the target has what they need. zlib is Debian's own Windows
# build (libz-mingw-w64-dev). Both go to the prefix PREFIX, made once in the cache.
make_libraries() {
  local arch="$1" prefix="$2" src
  local work="$out/$arch/deps-build"
  rm -rf "$work" && mkdir -p "$work/libpng" "$work/freetype" "$sources"
  src="$(debian_source libpng1.6 libpng16-16 "$sources" build-windows.sh)"
  log "building libpng ($(basename "$src")) for $arch"
  (cd "$work/libpng" &&
    "$src/configure" --host="$arch-w64-mingw32" --prefix="$prefix" --disable-shared \
      --enable-static CC="$arch-w64-mingw32-gcc-posix" CFLAGS=-O2 \
      CPPFLAGS="-I/usr/$arch-w64-mingw32/include" LDFLAGS="-L/usr/$arch-w64-mingw32/lib" \
      >"$work/libpng-configure.log" 2>&1 &&
    make -j "$jobs" >"$work/libpng-make.log" 2>&1 &&
    make install >>"$work/libpng-make.log" 2>&1) ||
    bgi_fail "libpng's build failed; see $work/libpng-*.log"

  src="$(debian_source freetype libfreetype6 "$sources" build-windows.sh)"
  log "building FreeType ($(basename "$src")) for $arch"
  # Debian's options (debian/rules: --without-bzip2 --without-harfbuzz), with zlib
  # (Debian's Windows build) and libpng (above) as Debian links them; brotli, which
  # only WOFF2 fonts need, has no Windows build here.
  (cd "$work/freetype" &&
    "$src/configure" --host="$arch-w64-mingw32" --prefix="$prefix" --disable-shared \
      --enable-static --without-bzip2 --without-harfbuzz --without-brotli \
      --without-librsvg --with-zlib=yes --with-png=yes \
      CC="$arch-w64-mingw32-gcc-posix" CFLAGS=-O2 \
      ZLIB_CFLAGS="-I/usr/$arch-w64-mingw32/include" ZLIB_LIBS="-L/usr/$arch-w64-mingw32/lib -lz" \
      LIBPNG_CFLAGS="-I$prefix/include/libpng16" LIBPNG_LIBS="-L$prefix/lib -lpng16 -lz" \
      PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" >"$work/freetype-configure.log" 2>&1 &&
    make -j "$jobs" >"$work/freetype-make.log" 2>&1 &&
    make install >>"$work/freetype-make.log" 2>&1) ||
    bgi_fail "FreeType's build failed; see $work/freetype-*.log"
  rm -rf "$work"
}

# GoogleTest from Debian's googletest sources (/usr/src/googletest), for the target.
make_googletest() {
  local arch="$1" prefix="$2"
  local work="$out/$arch/googletest-build"
  log "building GoogleTest ($(version_of googletest)) for $arch"
  rm -rf "$work"
  cmake -S /usr/src/googletest -B "$work" -G Ninja \
    --toolchain "$bgi_root/cmake/toolchains/$arch-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF >"$out/$arch/googletest.log" 2>&1 &&
    cmake --build "$work" -j "$jobs" >>"$out/$arch/googletest.log" 2>&1 &&
    cmake --install "$work" >>"$out/$arch/googletest.log" 2>&1 ||
    bgi_fail "GoogleTest's build failed; see $out/$arch/googletest.log"
  rm -rf "$work"
}

# cached LINK WHAT ARCH KEY...: the cache folder for WHAT (make_WHAT) of ARCH named by
# the versions KEY and by the recipe (the function's text, and the toolchain files),
# made when missing; LINK points to it.
cached() {
  local link="$1" what="$2" arch="$3"
  shift 3
  local recipe key dir
  recipe="$({ declare -f "make_$what"; cat "$bgi_root"/cmake/toolchains/*.cmake; } | sha256sum | cut -c1-10)"
  key="$(bgi_cache_key "$arch" "$@" mingw "$(version_of gcc-mingw-w64-base)" \
    "$(version_of mingw-w64-common)" "$recipe")"
  dir="$(bgi_cache_dir windows-deps)/$key"
  bgi_cached "$dir" "make_$what" "$arch"
  mkdir -p "$(dirname "$link")"
  rm -rf "$link"
  ln -s "$dir" "$link"
}

# ---- the tree ------------------------------------------------------------------------
# build_tree ARCH TREE TESTS DEPS...: the tree, with its tests when TESTS is 1 (listed
# under Wine as each test program is built, in parallel).
build_tree() {
  local arch="$1" tree="$2" tests="$3"
  shift 3
  local IFS=';'
  local deps="$*"
  unset IFS
  local test_args=(-DBGI_TESTS=OFF)
  ((tests)) && test_args=(-DBGI_TESTS=ON -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=POST_BUILD)
  bgi_configure "$tree" --toolchain "$bgi_root/cmake/toolchains/$arch-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBGI_WINDOWS_DEPS="$deps" \
    -DSTB_INCLUDE_DIR=/usr/include/stb -DZLIB_LIBRARY="/usr/$arch-w64-mingw32/lib/libz.a" \
    -DBGI_BACKEND_SDL=OFF -DBGI_BACKEND_WIN32=ON -DBGI_BENCH=OFF "${test_args[@]}"
  bgi_build "$tree"
}

# ---- the suite under Wine -------------------------------------------------------------
# Left out on Windows, each for its reason (docs/windows.md): fontconfig's answers to
# any face name and on a machine without faces, which Windows replaces with the face
# table; and a script face of a pitch that no font number asks for, which the table
# does not hold.
excluded='^(Surface\.RequestsResolveToTheFacesOfTheirNamesOrKinds|Surface\.GlyphInkBeyondTheBoxBlendsOverWhatLiesThere|NoFonts\..*|ShippedFaces\..*)$'

# run_suite ARCH TREE: ctest under Wine; its closing lines, or on a failure what the
# failing tests printed.
run_suite() {
  local arch="$1" tree="$2"
  # One Wine server for the whole run, which ends 10 s after its last program.
  wineserver -p10 2>/dev/null || true
  local started=$SECONDS
  local args=(--test-dir "$tree" -j "$jobs" --timeout 120 -E "$excluded")
  # The smoke part: the rasterizer's tables, the queue, the window, the headers, and one
  # example driven through its pipes.
  ((opt_smoke)) && args+=(-R '^(Raster|Fill|Line|PlatformQueue|GraphicsWindow|ConsoleHeaders|Corpus/Examples.ShowWhatTheirAuthorsMeant/house)')
  local suite_log="$out/$arch/suite.log"
  if ctest "${args[@]}" --output-on-failure >"$suite_log" 2>&1; then
    tail -n 4 "$suite_log"
  else
    grep -v ' Passed ' "$suite_log" >&2
    bgi_fail "the suite under Wine failed ($arch; the whole log: $suite_log)"
  fi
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
        bgi_fail "$lang with $order does not compile"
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
  cp "$bgi_root"/graphics/include/{graphics.h,bgi_api.h,conio.h,dos.h,alloc.h,process.h,bgi_dos_words.h} \
    "$stage/include/"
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

  include\   graphics.h, conio.h, dos.h, alloc.h, process.h, bgi_dos_words.h, bgi_api.h
  lib\       libbgi.a (static), libbgi.dll.a (import library of bin\libbgi.dll),
             libfreetype.a, libpng16.a and libz.a (a static link needs them too)
  bin\       slider.exe, blaster.exe, libbgi.dll, faces\ (the fonts' face files)

Build a program against the static library (nothing else to ship but faces\ beside it;
without faces\ the fonts come from Windows' own, %WINDIR%\Fonts):

  g++ prog.cpp -o prog.exe -DBGI_STATIC -Iinclude -Llib -lbgi $libs -lgdi32 -luser32 -lwinmm -static

or against the DLL (libbgi.dll beside the program):

  g++ prog.cpp -o prog.exe -Iinclude -Llib -lbgi.dll

A C program builds the same way with gcc, adding -lstdc++ after -lz (the library is C++). The games run as they are: bin\slider.exe.
The program finds faces\ beside its .exe, or in the nearest folder above it that has
one: copy faces\ with it wherever it goes. On Linux, chalk (the Chalk library's
command) does all this in one step: CHALK_WINDOWS_LIBRARY=<this folder> chalk windows
prog.c makes prog-windows\ with prog.exe and its faces\.
Toolchain: GCC $(toolchain_line "$arch")
TEXT
  mkdir -p "$bgi_root/dist"
  rm -f "$bgi_root/dist/$name.zip"
  (cd "$out/$arch/zip" && zip -qr "$bgi_root/dist/$name.zip" "$name")
  log "dist/$name.zip: $(du -k "$bgi_root/dist/$name.zip" | cut -f1) KiB"
}

# Builds examples/house.c against the unpacked zip alone, as a MinGW user would, runs it
# headless under Wine and compares its picture with the native build's reference.
check_zip() {
  local arch="$1"
  local name="chalk-$version-windows-$arch"
  local dir="$out/$arch/zip-check"
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && unzip -q "$bgi_root/dist/$name.zip")
  local unpacked="$dir/$name"
  header_checks "$arch" "$unpacked/include"
  "$arch-w64-mingw32-gcc-posix" -std=c99 "$bgi_root/examples/house.c" -o "$unpacked/bin/house.exe" \
    -DBGI_STATIC -I"$unpacked/include" -L"$unpacked/lib" -lbgi -lfreetype -lpng16 -lz \
    -lstdc++ -lgdi32 -luser32 -lwinmm -static
  # And against the DLL: house-dll.exe beside libbgi.dll in bin\.
  "$arch-w64-mingw32-gcc-posix" -std=c99 "$bgi_root/examples/house.c" \
    -o "$unpacked/bin/house-dll.exe" -I"$unpacked/include" -L"$unpacked/lib" -lbgi.dll
  local wine
  wine="$(loader "$arch")"
  [[ -n "$wine" ]] || { log "house.exe built against the zip ($arch: not run, no 32-bit Wine)"; return; }
  printf 'wait 50\nsnap house.png\nkey a\n' >"$dir/script.txt"
  local program differ
  for program in house house-dll; do
    rm -f "$dir/house.png"
    (cd "$dir" && BGI_BACKEND=headless BGI_SCRIPT=script.txt \
      "$wine" "$unpacked/bin/$program.exe")
    differ="$(compare -metric AE "$dir/house.png" "$bgi_root/tests/examples/ref/house.png" /dev/null 2>&1 || true)"
    [[ "$differ" == 0 ]] ||
      bgi_fail "$program.exe from the zip: $differ pixels differ"
  done
  log "house.exe built against the zip alone (static, and on libbgi.dll) draws the reference picture under Wine"
}

for arch in "${archs[@]}"; do
  # The tests are built where they run: where Wine has the loader of the target.
  tests=$((!opt_no_tests))
  if ((tests)) && [[ -z "$(loader "$arch")" ]]; then
    log "$arch: no 32-bit Wine (wine32) to run its tests: built without them"
    tests=0
  fi
  deps=("$out/$arch/deps")
  cached "$out/$arch/deps" libraries "$arch" libpng "$(version_of libpng16-16)" \
    freetype "$(version_of libfreetype6)" zlib "$(version_of libz-mingw-w64-dev)"
  if ((tests)); then
    cached "$out/$arch/googletest" googletest "$arch" googletest "$(version_of googletest)"
    deps+=("$out/$arch/googletest")
  fi
  build_tree "$arch" "$out/$arch/tree" "$tests" "${deps[@]}"
  if ((tests)); then run_suite "$arch" "$out/$arch/tree"; fi
  if ((!opt_no_zip)); then
    make_zip "$arch" "$out/$arch/tree" "$out/$arch/deps"
    check_zip "$arch"
  fi
done
