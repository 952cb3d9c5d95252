#!/usr/bin/env bash
# Builds the Debian packages: a Release build for /usr in build-package/ (without the
# tests and benchmarks), then cpack -G DEB, a package per install component
# (cmake/package.cmake): libbgi<soname version> (the runtime), libbgi-dev (headers, static
# library, pkg-config, CMake, chalk) and chalk-games (the games in /usr/games). Leaves
# them in dist/ (e.g. dist/libbgi0.2_0.2.0_amd64.deb) and prints their paths, one a
# line; with --lintian, checks them with lintian first, which must say nothing at its
# default level.
#
#   scripts/package.sh [--lintian]
#
# BGI_JOBS sets the build's parallel jobs (default: the number of processors).
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '--lintian' "$@"
dir="$bgi_root/build-package"
dist="$bgi_root/dist"

# The packages that building needs, dpkg-shlibdeps (dpkg-dev) and lintian among them.
bash "$bgi_root/scripts/setup.sh" --no-build >/dev/null

# The documentation goes to the development package's folder, the games to /usr/games.
bgi_configure "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBGI_TESTS=OFF \
  -DBGI_BENCH=OFF -DBGI_DEBIAN_PACKAGE=ON -DBGI_GAMES_DIR=games \
  -DCMAKE_INSTALL_DOCDIR=share/doc/libbgi-dev
bgi_build "$dir" >&2

# CPack stages the installed tree and writes the packages in build-package/cpack/.
rm -rf "$dir/cpack"
(cd "$dir" && cpack -G DEB -B "$dir/cpack" >/dev/null)
shopt -s nullglob
debs=("$dir"/cpack/*.deb)
((${#debs[@]} == 3)) || bgi_fail "cpack made ${#debs[@]} packages in $dir/cpack, not three"
# CPack has a package with a shared library call ldconfig from its postinst and postrm;
# the package's ldconfig trigger (cmake/package.cmake) does that once for all the
# packages of a run, so such scripts go.
for deb in "${debs[@]}"; do
  unpacked="$dir/cpack/unpacked"
  rm -rf "$unpacked"
  dpkg-deb -R "$deb" "$unpacked"
  changed=0
  for script in postinst postrm; do
    file="$unpacked/DEBIAN/$script"
    [[ -f "$file" ]] || continue
    if [[ "$(grep -v -e '^#!' -e '^$' -e '^set -e$' -e '^if \[ "\$1" = "\(configure\|remove\)" \]; then$' \
      -e '^	ldconfig$' -e '^fi$' "$file")" == "" ]]; then
      rm "$file"
      changed=1
    fi
  done
  ((changed)) && dpkg-deb --root-owner-group -b "$unpacked" "$deb" >/dev/null
  rm -rf "$unpacked"
done
if ((opt_lintian)); then
  # Lintian's default level: errors and warnings. Its output is kept for the record.
  # (Its word on running as root goes to stderr, apart from the tags.)
  lintian --tag-display-limit 0 "${debs[@]}" >"$dir/lintian.txt" 2>"$dir/lintian.log" || true
  if [[ -s "$dir/lintian.txt" ]]; then
    cat "$dir/lintian.txt" >&2
    bgi_fail "lintian has something to say about the packages"
  fi
  echo "lintian: nothing to say about $(cd "$dir/cpack" && echo *.deb)" >&2
fi
mkdir -p "$dist"
for deb in "${debs[@]}"; do
  cp "$deb" "$dist/"
  echo "$dist/$(basename "$deb")"
done
