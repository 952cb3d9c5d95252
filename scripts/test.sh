#!/usr/bin/env bash
# Sets up, builds and runs every test.
#
#   scripts/test.sh                 in build/
#   scripts/test.sh --sanitize      in build-sanitize/ (ASan + UBSan); any sanitizer
#                                   report fails the test that made it
#   scripts/test.sh --headless-only in build-headless/, built without the SDL backend
#   scripts/test.sh [--sanitize] -- ARGS   passes ARGS on to ctest (e.g. -R headless)
#
# BGI_BUILD_DIR overrides the build directory, as for setup.sh.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

sanitize=0
headless_only=0
ctest_args=()
while (($#)); do
  case "$1" in
    --sanitize) sanitize=1 ;;
    --headless-only) headless_only=1 ;;
    --)
      shift
      ctest_args=("$@")
      break
      ;;
    -h | --help)
      sed -n '2,10s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
      exit 0
      ;;
    *)
      echo "test.sh: unknown option '$1' (try --help)" >&2
      exit 2
      ;;
  esac
  shift
done

if ((sanitize)); then
  dir="${BGI_BUILD_DIR:-build-sanitize}"
  bash "$root/scripts/setup.sh" --sanitize
  # Every report is fatal and shows where it came from. LeakSanitizer runs at exit
  # (detect_leaks) and ignores only what tests/lsan.supp names: allocations that the
  # system libraries keep for the life of the process.
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:print_stacktrace=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
elif ((headless_only)); then
  dir="${BGI_BUILD_DIR:-build-headless}"
  bash "$root/scripts/setup.sh" --headless-only
else
  dir="${BGI_BUILD_DIR:-build}"
  bash "$root/scripts/setup.sh"
fi
[[ "$dir" == /* ]] || dir="$root/$dir"

# A run that finds no test at all is a failure, not a pass.
exec ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(nproc)" \
  "${ctest_args[@]}"
