#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) in build-fuzz/ with clang's libFuzzer, ASan and UBSan,
# then runs each of them, all at once, from its seed corpus (fuzz/corpus/<target>/).
#
#   scripts/fuzz.sh              the long run: 30 minutes per target (FUZZ_SECONDS)
#   scripts/fuzz.sh --smoke      a fixed run per target (CI): one process, seed 1, a set
#                                number of inputs from the seeds alone, about 60 s each
#                                here (half as many where there are fewer than 8
#                                processors), the same inputs on every machine
#   scripts/fuzz.sh [--smoke] TARGET...   only these (script_reader, drawing,
#                                image_file, floodfill, font_files)
#
# The long run runs each target with -fork: several workers (a quarter of the processors each, at
# least one), each a process of its own, started anew every minute or so. A crash, a
# sanitizer report or a fault of a target's checks stops its run; an input over 2 GiB
# of memory or 60 s is counted and the run goes on. Either fails the script; the input
# is kept in build-fuzz/artifacts/<target>/ (replay it: build-fuzz/fuzz/<target> FILE).
# The corpora grown meanwhile stay in build-fuzz/corpus/<target>/. FUZZ_SECONDS and
# FUZZ_WORKERS override the time per target and the workers per target.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
all_targets=(script_reader drawing image_file floodfill font_files)

smoke=0
targets=()
while (($#)); do
  case "$1" in
    --smoke) smoke=1 ;;
    -h | --help)
      sed -n '2,18s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
      exit 0
      ;;
    -*)
      echo "fuzz.sh: unknown option '$1' (try --help)" >&2
      exit 2
      ;;
    *) targets+=("$1") ;;
  esac
  shift
done
((${#targets[@]})) || targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $t "* ]] || {
    echo "fuzz.sh: no target '$t' (there are: ${all_targets[*]})" >&2
    exit 2
  }
done

cpus="$(nproc)"
workers="${FUZZ_WORKERS:-$((cpus / 4 > 0 ? cpus / 4 : 1))}"
if ((smoke)); then
  if ((cpus < 8)); then
    seconds="${FUZZ_SECONDS:-30}"
    workers="${FUZZ_WORKERS:-1}"
    echo "fuzz.sh: $cpus processors (fewer than 8): a shorter smoke run, $seconds s per target, $workers worker each"
  else
    seconds="${FUZZ_SECONDS:-60}"
  fi
else
  seconds="${FUZZ_SECONDS:-1800}"
fi

# The packages (clang and its libFuzzer among them), then the tree.
bash "$root/scripts/setup.sh" --no-build
dir="$root/build-fuzz"
generator=()
[[ -f "$dir/CMakeCache.txt" ]] || generator=(-G Ninja)
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" "${generator[@]}" -DBGI_FUZZ=ON \
  -DBGI_TESTS=OFF -DBGI_BENCH=OFF -DBGI_BACKEND_SDL=OFF >/dev/null
cmake --build "$dir" -j 4

# Every report is fatal; LeakSanitizer ignores what tests/lsan.supp names (allocations
# that system libraries keep for the life of the process).
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

# The smoke run's number of inputs per target: about 60 s of each on the development
# machine (half where there are fewer than 8 processors).
declare -A smoke_runs=([script_reader]=6000 [drawing]=4000 [image_file]=150000 [floodfill]=25000
  [font_files]=3000000)
if ((smoke && cpus < 8)); then
  for t in "${!smoke_runs[@]}"; do smoke_runs[$t]=$((smoke_runs[$t] / 2)); done
fi
if ((smoke)); then
  echo "fuzz.sh: ${targets[*]}: a fixed run each (seed 1; inputs: $(for t in "${targets[@]}"; do printf '%s %s; ' "$t" "${smoke_runs[$t]}"; done)), all at once"
else
  echo "fuzz.sh: ${targets[*]}: $seconds s each, $workers workers each, all at once"
fi
pids=()
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  artifacts="$dir/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  if ((smoke)); then
    # The smoke run is the same inputs on every machine: one process, a fixed seed and a
    # fixed number of inputs (about a minute of each target here), from the seeds alone.
    corpus="$dir/corpus-smoke/$t"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    options=(-seed=1 -runs="${smoke_runs[$t]}" -timeout=60 -rss_limit_mb=2048
      -artifact_prefix="$artifacts/" -print_final_stats=1)
  else
    options=(-fork="$workers" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048
      -artifact_prefix="$artifacts/" -print_final_stats=1)
  fi
  # These two open a new window for each input, which keeps objects for the life of
  # the process by design: the leak check of every input would only find those. The
  # test suite's sanitizer build checks for leaks instead.
  case "$t" in drawing | floodfill) options+=(-detect_leaks=0) ;; esac
  (cd "$dir" && exec "$dir/fuzz/$t" "${options[@]}" "$corpus" "$root/fuzz/corpus/$t" \
    >"$dir/fuzz-$t.log" 2>&1) &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  # The last status line of the run: executions, coverage and the corpus.
  last="$(grep -E '^#[0-9]+[: ]' "$dir/fuzz-$t.log" | tail -n 1 || true)"
  if ((status == 0)); then
    echo "fuzz.sh: $t: ok: ${last:-no status line}"
  else
    failed=1
    echo "fuzz.sh: $t: FAILED (status $status): ${last:-no status line}"
    echo "fuzz.sh: $t: the input kept: $(ls -t "$dir/artifacts/$t" | head -n 1)"
    grep -E 'ERROR|runtime error|SUMMARY|^(script_reader|drawing|image_file|floodfill): ' \
      "$dir/fuzz-$t.log" | head -n 20 || true
    echo "fuzz.sh: $t: the whole log: $dir/fuzz-$t.log"
  fi
done
if ((failed)); then
  echo "fuzz.sh: faults found"
  exit 1
fi
echo "fuzz.sh: ${#targets[@]} passed, 0 failed"
