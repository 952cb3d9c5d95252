#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints the drawing path's table: each micro figure
# through graphics.h against memset of the same bytes (the limit) or cairo (the peer),
# with its aim and its instructions per call (callgrind, when valgrind is installed).
#
#   scripts/bench.sh           medians of 7 repetitions, pinned to one CPU
#   scripts/bench.sh --short   one short repetition each (for CI); the same table
#
# It never fails on a time. BGI_BENCH_DIR is the build directory: build-bench/ by
# default, configured for Release the first time; a tree configured before is used as it
# is (CI names the suite's, build/, whose build type the table's first line shows).
# BGI_BENCH_CPU is the CPU to pin to (default the last one). The JSON of each run, the
# counts and the table stay in BGI_BENCH_DIR/bench/results/.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '--short' "$@"
dir="$(bgi_path "${BGI_BENCH_DIR:-build-bench}")"
[[ -f "$dir/CMakeCache.txt" ]] ||
  bgi_configure "$dir" -DCMAKE_BUILD_TYPE=Release -DBGI_TESTS=OFF -DBGI_BENCH=ON
bgi_build "$dir" figures_bench text_bench figure_counts game_frames slider_passes >/dev/null
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$dir/CMakeCache.txt")"

# The benchmarks time their loops by the machine's clock, also those that draw into a
# headless window (whose program clock is otherwise virtual: docs/settings.md).
export BGI_CLOCK=real

results="$dir/bench/results"
mkdir -p "$results"
# The last of the processors this process may run on.
cpu="${BGI_BENCH_CPU:-$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')}"
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cpu")

if ((opt_short)); then
  runs=(--benchmark_min_time=0.05)
else
  runs=(--benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
    --benchmark_report_aggregates_only=true)
fi

figures='^(bgi|cairo)_(bar_window|bar_100|bar_10|line_horizontal_100|line_diagonal_100|fillellipse_20|arc_10_180|putpixel)$|^memset_two_targets/800/600$|^bgi_bar_window_shown$'
text='^(bgi_outtextxy|cairo_show_text)/(score|won)$'
bgi_say "figures and text, $build_type build in $dir, ${pin[*]:-unpinned}" >&2
"${pin[@]}" "$dir/bench/figures_bench" --benchmark_filter="$figures" "${runs[@]}" \
  --benchmark_out="$results/figures.json" --benchmark_out_format=json >/dev/null
"${pin[@]}" "$dir/bench/text_bench" --benchmark_filter="$text" "${runs[@]}" \
  --benchmark_out="$results/text.json" --benchmark_out_format=json >/dev/null

# Instructions per call: the difference of two runs' totals (200 and 1200 calls) over
# 1000, so that the set-up's instructions cancel out.
: >"$results/counts.txt"
if command -v valgrind >/dev/null; then
  bgi_say "instructions per call (callgrind)" >&2
  total() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$dir/bench/figure_counts" "$1" "$2" 2>&1 |
      sed -n 's/.*Collected : //p'
  }
  for name in $("$dir/bench/figure_counts" --list); do
    few=$(total "$name" 200)
    many=$(total "$name" 1200)
    echo "$name $(((many - few) / 1000))" >>"$results/counts.txt"
  done
  # And one frame of blaster (no input, level 1), the same way.
  frames() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$dir/bench/game_frames" "$1" 2>&1 |
      sed -n 's/.*Collected : //p'
  }
  few=$(frames 200)
  many=$(frames 1200)
  echo "blaster_frame $(((many - few) / 1000))" >>"$results/counts.txt"
  # And one pass of slider's play loop that handles a click and slides a tile.
  passes() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$dir/bench/slider_passes" "$1" 2>&1 |
      sed -n 's/.*Collected : //p'
  }
  few=$(passes 200)
  many=$(passes 1200)
  echo "slider_pass $(((many - few) / 1000))" >>"$results/counts.txt"
else
  bgi_say "valgrind is not installed: no instruction counts" >&2
fi

python3 "$bgi_root/bench/table.py" "$results"
if grep -q '^blaster_frame ' "$results/counts.txt"; then
  echo "blaster, one frame (level 1, no input): $(sed -n 's/^blaster_frame //p' "$results/counts.txt") instructions"
  echo "slider, one play pass with a move: $(sed -n 's/^slider_pass //p' "$results/counts.txt") instructions"
fi
echo "(JSON, counts and table in $results)"
