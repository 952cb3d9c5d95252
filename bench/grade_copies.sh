#!/bin/sh
# bench/grade_copies.sh [N] [JOBS]: the time `chalk test` takes to grade N submissions
# (default 100), copies of the example assignment's three (right, nearly right, wrong)
# in turn, each a folder of its own, with JOBS jobs (default: the machine's
# processors). Run it from the top of a built tree (build/, or BGI_BUILD_DIR).
set -eu
n=${1:-100}
jobs=${2:-$(nproc)}
tree=${BGI_BUILD_DIR:-build}
chalk=$tree/tools/chalk/chalk
work=$(mktemp -d /tmp/chalk-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
i=0
while [ "$i" -lt "$n" ]; do
  case $((i % 3)) in
    0) kind=right ;;
    1) kind=nearly_right ;;
    *) kind=wrong ;;
  esac
  mkdir "$work/s$i"
  cp "examples/grading/submissions/$kind.c" "$work/s$i/"
  i=$((i + 1))
done
start=$(date +%s.%N)
"$chalk" test --jobs "$jobs" --report "$work/report" examples/grading/cases.toml "$work"/s* \
  | tail -2 | head -1
end=$(date +%s.%N)
echo "graded $n submissions ($(($n * 4)) runs, $n builds) with $jobs jobs in $(echo "$end - $start" | bc) s"
