#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) in build-fuzz/ with clang's libFuzzer, ASan and UBSan,
# then runs each of them, all at once, from its seed corpus (fuzz/corpus/<target>/).
#
#   scripts/fuzz.sh              the long run: 30 minutes per target (FUZZ_SECONDS)
#   scripts/fuzz.sh --smoke      a fixed run per target (CI): one process, seed 1, a set
#                                number of inputs from the seeds alone (half as many
#                                where there are fewer than 8 processors), the same
#                                inputs on every machine
#   scripts/fuzz.sh [--smoke] TARGET...   only these (script_reader, drawing,
#                                image_file, floodfill, font_files, window_life,
#                                image_paths, program_run, case_file)
#
# The long run runs each target with -fork: several workers (a quarter of the
# processors each, at least one), each a process of its own, started anew every minute
# or so. A crash, a sanitizer report or a fault of a target's checks stops its run; an
# input over 2 GiB of memory or 60 s is counted and the run goes on. Either fails the
# script; the input is kept in build-fuzz/artifacts/<target>/ (replay it:
# build-fuzz/fuzz/<target> FILE). The corpora grown meanwhile stay in
# build-fuzz/corpus/<target>/. FUZZ_SECONDS and FUZZ_WORKERS override the time per
# target and the workers per target. Each target's line at the end is its last status
# line from libFuzzer: the inputs run, the coverage (cov: edges, ft: features) and the
# corpus (entries/size); a run that ends without one fails too.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

all_targets=(script_reader drawing image_file floodfill font_files window_life image_paths
  program_run case_file)
target_names="$(IFS='|' && echo "${all_targets[*]}")"  # for the lines of their checks
bgi_parse '--smoke TARGET...' "$@"
targets=("${bgi_args[@]}")
((${#targets[@]})) || targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $t "* ]] ||
    bgi_usage_error "no target '$t' (there are: ${all_targets[*]})"
done

# The smoke run's number of inputs per target, a fixed run on every machine (here, about
# 20 to 70 s each, all at once).
declare -A smoke_runs=([script_reader]=6000 [drawing]=4000 [image_file]=150000 [floodfill]=25000
  [font_files]=1500000 [window_life]=1000 [image_paths]=15000 [program_run]=600
  [case_file]=200000)
if ((opt_smoke)) && bgi_small_machine "half as many inputs per target"; then
  for t in "${!smoke_runs[@]}"; do smoke_runs[$t]=$((smoke_runs[$t] / 2)); done
fi
workers="${FUZZ_WORKERS:-$((bgi_cores / 4 > 0 ? bgi_cores / 4 : 1))}"
seconds="${FUZZ_SECONDS:-1800}"

# The packages (clang and its libFuzzer among them), then the tree.
bash "$bgi_root/scripts/setup.sh" --no-build
dir="$bgi_root/build-fuzz"
CC=clang CXX=clang++ bgi_configure "$dir" -DBGI_FUZZ=ON -DBGI_TESTS=OFF -DBGI_BENCH=OFF \
  -DBGI_BACKEND_SDL=ON
bgi_build "$dir" >/dev/null

# Every report is fatal; LeakSanitizer ignores what tests/lsan.supp names (allocations
# that system libraries keep for the life of the process).
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$bgi_root/tests/lsan.supp:print_suppressions=0"

if ((opt_smoke)); then
  bgi_say "${targets[*]}: a fixed run each (seed 1; inputs: $(for t in "${targets[@]}"; do printf '%s %s; ' "$t" "${smoke_runs[$t]}"; done)), all at once"
else
  bgi_say "${targets[*]}: $seconds s each, $workers workers each, all at once"
fi
pids=()
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  artifacts="$dir/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  if ((opt_smoke)); then
    # The smoke run is the same inputs on every machine: one process, a fixed seed and a
    # fixed number of inputs, from the seeds alone.
    corpus="$dir/corpus-smoke/$t"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    options=(-seed=1 -runs="${smoke_runs[$t]}" -timeout=60 -rss_limit_mb=2048
      -artifact_prefix="$artifacts/" -print_final_stats=1)
  else
    options=(-fork="$workers" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048
      -artifact_prefix="$artifacts/" -print_final_stats=1)
  fi
  # These open a new window for each input, which keeps objects for the life of
  # the process by design: the leak check of every input would only find those. The
  # test suite's sanitizer build checks for leaks instead.
  case "$t" in drawing | floodfill | window_life) options+=(-detect_leaks=0) ;; esac
  # Each run in the background, with the seconds it took beside its log.
  (
    cd "$dir"
    started=$SECONDS status=0
    "$dir/fuzz/$t" "${options[@]}" "$corpus" "$bgi_root/fuzz/corpus/$t" >"$dir/fuzz-$t.log" 2>&1 ||
      status=$?
    echo $((SECONDS - started)) >"$dir/fuzz-$t.seconds"
    exit "$status"
  ) &
  pids+=($!)
done

# last_status LOG [end]: libFuzzer's last status line, as "RUNS runs, cov C, ft F, corpus
# ENTRIES/SIZE" (a run's lines start "#RUNS<tab>WHAT cov: ..."; those of -fork "#RUNS:
# cov: ...", and its workers' own lines are in its log too, so a long run takes only
# its own); empty when there is none. With END, only the line of a smoke run that went
# to its end (DONE).
last_status() {
  local log="$1" end="${2:-}" pattern='^#[0-9]+[[:space:]]'
  ((opt_smoke)) || pattern='^#[0-9]+:'
  [[ -n "$end" ]] && pattern='^#[0-9]+[[:space:]]+DONE[[:space:]]'
  { grep -E "$pattern" "$log" || true; } | tail -n 1 | awk '{
    runs = substr($1, 2); sub(/:$/, "", runs)
    line = runs " runs"
    for (i = 2; i < NF; ++i) {
      if ($i == "cov:") line = line ", cov " $(i + 1)
      if ($i == "ft:") line = line ", ft " $(i + 1)
      if ($i == "corp:") line = line ", corpus " $(i + 1)
    }
    print line
  }'
}

passed=0 failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  log="$dir/fuzz-$t.log"
  status=0
  wait "${pids[$i]}" || status=$?
  took="$(cat "$dir/fuzz-$t.seconds" 2>/dev/null || echo '?')"
  if ((opt_smoke)); then last="$(last_status "$log" end)"; else last="$(last_status "$log")"; fi
  if ((status == 0)) && [[ -n "$last" ]]; then
    passed=$((passed + 1))
    bgi_say "$t: ok: $last ($took s)"
    continue
  fi
  failed=$((failed + 1))
  if ((status == 0)); then
    bgi_say "$t: FAILED: it ended without libFuzzer's final status line ($took s)"
  else
    last="$(last_status "$log")"
    bgi_say "$t: FAILED (status $status): ${last:-no status line} ($took s)"
    kept="$(ls -t "$dir/artifacts/$t" | head -n 1 || true)"
    bgi_say "$t: the input kept: ${kept:-none}"
  fi
  # What the sanitizers and the target's checks said, else how the log ends.
  said="$(grep -E "ERROR|runtime error|SUMMARY|over its budget|^($target_names)[ :]" "$log" |
    head -n 20 || true)"
  if [[ -n "$said" ]]; then echo "$said"; else tail -n 5 "$log"; fi
  bgi_say "$t: the whole log: $log"
done
bgi_say "$passed passed, $failed failed"
((failed == 0)) || bgi_fail "faults found"
