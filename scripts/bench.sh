#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints the drawing path's table: each micro figure
# through graphics.h against memset of the same bytes (the limit) or cairo (the peer),
# with its aim and its instructions per call (callgrind, when valgrind is installed).
#
#   scripts/bench.sh           medians of 5 repetitions, pinned to one CPU
#   scripts/bench.sh --short   one short repetition each (for CI); the same table
#
# It never fails on a time. BGI_BENCH_DIR is the build directory (default
# build-bench/); BGI_BENCH_CPU the CPU to pin to (default the last one). The JSON of
# each run, the counts and the table stay in BGI_BENCH_DIR/bench/results/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
short=0
while (($#)); do
  case "$1" in
    --short) short=1 ;;
    -h | --help)
      sed -n '2,11s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
      exit 0
      ;;
    *)
      echo "bench.sh: unknown option '$1' (try --help)" >&2
      exit 2
      ;;
  esac
  shift
done

dir="${BGI_BENCH_DIR:-build-bench}"
[[ "$dir" == /* ]] || dir="$root/$dir"
generator=()
[[ -f "$dir/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S "$root" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DBGI_TESTS=OFF \
  -DBGI_BENCH=ON >/dev/null
cmake --build "$dir" -j 4 --target figures_bench text_bench figure_counts game_frames \
  slider_passes >/dev/null

results="$dir/bench/results"
mkdir -p "$results"
cpu="${BGI_BENCH_CPU:-$(($(nproc) - 1))}"
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cpu")

if ((short)); then
  runs=(--benchmark_min_time=0.05)
else
  runs=(--benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
    --benchmark_report_aggregates_only=true)
fi

figures='^(bgi|cairo)_(bar_window|bar_100|bar_10|line_horizontal_100|line_diagonal_100|fillellipse_20|arc_10_180|putpixel)$|^memset_two_targets/800/600$|^bgi_bar_window_shown$'
text='^(bgi_outtextxy|cairo_show_text)/(score|won)$'
echo "bench.sh: figures and text, ${pin[*]:-unpinned}" >&2
"${pin[@]}" "$dir/bench/figures_bench" --benchmark_filter="$figures" "${runs[@]}" \
  --benchmark_out="$results/figures.json" --benchmark_out_format=json >/dev/null
"${pin[@]}" "$dir/bench/text_bench" --benchmark_filter="$text" "${runs[@]}" \
  --benchmark_out="$results/text.json" --benchmark_out_format=json >/dev/null

# Instructions per call: the difference of two runs' totals (200 and 1200 calls) over
# 1000, so that the set-up's instructions cancel out.
: >"$results/counts.txt"
if command -v valgrind >/dev/null; then
  echo "bench.sh: instructions per call (callgrind)" >&2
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
  echo "bench.sh: valgrind is not installed: no instruction counts" >&2
fi

python3 "$root/bench/table.py" "$results"
if grep -q '^blaster_frame ' "$results/counts.txt"; then
  echo "blaster, one frame (level 1, no input): $(sed -n 's/^blaster_frame //p' "$results/counts.txt") instructions"
  echo "slider, one play pass with a move: $(sed -n 's/^slider_pass //p' "$results/counts.txt") instructions"
fi
echo "(JSON, counts and table in $results)"
