#!/usr/bin/env bash
# Builds the Debian package: a Release build for /usr in build-package/ (without the
# tests and benchmarks), then cpack -G DEB. Leaves dist/chalk_<version>_<arch>.deb
# (e.g. dist/chalk_0.2.0_amd64.deb) and prints its path.
#
#   scripts/package.sh
#
# BGI_JOBS sets the build's parallel jobs (default: the number of processors).
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '' "$@"
dir="$bgi_root/build-package"
dist="$bgi_root/dist"

# The packages that building needs, dpkg-shlibdeps (dpkg-dev) among them.
bash "$bgi_root/scripts/setup.sh" --no-build >/dev/null

bgi_configure "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBGI_TESTS=OFF \
  -DBGI_BENCH=OFF
bgi_build "$dir" >&2

# CPack stages the installed tree and writes the package in build-package/cpack/.
rm -rf "$dir/cpack"
(cd "$dir" && cpack -G DEB -B "$dir/cpack" >/dev/null)
shopt -s nullglob
debs=("$dir"/cpack/*.deb)
((${#debs[@]} == 1)) || bgi_fail "cpack made ${#debs[@]} packages in $dir/cpack, not one"
mkdir -p "$dist"
cp "${debs[0]}" "$dist/"
echo "$dist/$(basename "${debs[0]}")"
