#!/usr/bin/env bash
# Sets up, builds and runs every test.
#
#   scripts/test.sh                 in build/
#   scripts/test.sh --sanitize      in build-sanitize/ (ASan + UBSan); any sanitizer
#                                   report fails the test that made it
#   scripts/test.sh --headless-only in build-headless/, built without the SDL backend
#   scripts/test.sh [--sanitize] -- ARGS   passes ARGS on to ctest (e.g. -R headless)
#
# BGI_BUILD_DIR overrides the build directory, as for setup.sh; BGI_JOBS the jobs of
# the build and of ctest (the number of processors by default). A tree configured with
# BGI_CHECK_WEB or BGI_CHECK_WINDOWS also holds the checks of the other builds (labels
# web and windows, tests/README.md), left out unless ARGS choose by label (-L web).
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '--sanitize --headless-only --' "$@"

if ((opt_sanitize)); then
  dir="${BGI_BUILD_DIR:-build-sanitize}"
  bash "$bgi_root/scripts/setup.sh" --sanitize
  # Every report is fatal and shows where it came from. LeakSanitizer runs at exit
  # (detect_leaks) and ignores only what tests/lsan.supp names: allocations that the
  # system libraries keep for the life of the process.
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:print_stacktrace=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$bgi_root/tests/lsan.supp:print_suppressions=0"
elif ((opt_headless_only)); then
  dir="${BGI_BUILD_DIR:-build-headless}"
  bash "$bgi_root/scripts/setup.sh" --headless-only
else
  dir="${BGI_BUILD_DIR:-build}"
  bash "$bgi_root/scripts/setup.sh"
fi
dir="$(bgi_path "$dir")"

# The checks of the other builds are left out, unless ARGS choose tests by label.
labels=(-LE '^(web|windows)$')
for arg in "${bgi_rest[@]}"; do
  case "$arg" in -L | -LE | -L?* | --label-regex* | --label-exclude*) labels=() ;; esac
done

# A run that finds no test at all is a failure, not a pass.
exec ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$bgi_jobs" \
  "${labels[@]}" "${bgi_rest[@]}"
