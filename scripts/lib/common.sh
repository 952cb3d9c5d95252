# shellcheck shell=bash
# Sourced first by every script of scripts/ (and by .ci/run): what they all share.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
#
# It sets bgi_root (the repository root), bgi_name (the script's file name, which
# starts its messages) and bgi_cores (the processors this process may use), and gives:
#
#   bgi_parse ALLOWED "$@"   the options: ALLOWED lists the words taken, for example
#                            '--smoke --arch= TARGET...'; see below
#   bgi_help                 prints the script's header comment (its --help)
#   bgi_say, bgi_fail, bgi_usage_error   a line of the script's (fail: exit 1; a
#                            usage error: exit 2, pointing to --help)
#   $bgi_jobs, bgi_jobs_alias NAME   the one job count of every build and run
#   bgi_small_machine WHAT   the one rule for small machines (below)
#   bgi_path PATH            PATH made absolute from the repository root
#   bgi_configure DIR ARGS   configures a CMake tree; bgi_build DIR [TARGET...] builds
#   bgi_native, bgi_native_targets TARGET...   the native tree whose programs the
#                            checks of other builds compare with
#   bgi_cache_dir KIND, bgi_cache_key, bgi_cached DIR COMMAND   folders kept between
#                            runs, outside the clone, named by versions
#   bgi_checked_script TEXT DIR FILE, bgi_check_pictures REFS DIR   a headless script
#                            whose `check NAME` lines are snapshots, and their check
#                            against the reference pictures
#
# Jobs: BGI_JOBS sets the parallel jobs of every build and test run (the number of
# processors by default). Three scripts still honour an older name of theirs where
# BGI_JOBS is not set (bgi_jobs_alias: BGI_WEB_JOBS, BGI_WINDOWS_JOBS).
#
# Small machines: with fewer than 8 processors the heavy suites (the web check, the
# Windows suite under Wine, the fuzz targets' smoke run) run their smoke part, and say
# so in one line.

bgi_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bgi_name="$(basename "${BASH_SOURCE[-1]}")"
bgi_cores="$(nproc)"
bgi_jobs="${BGI_JOBS:-$bgi_cores}"
# Where fewer processors than these make a machine small.
bgi_small_cores=8

# bgi_jobs_alias NAME: an older name of BGI_JOBS that a script still honours: it counts
# where BGI_JOBS is not set.
bgi_jobs_alias() {
  [[ -z "${BGI_JOBS:-}" && -n "${!1:-}" ]] && bgi_jobs="${!1}"
  return 0
}

bgi_say() { echo "$bgi_name: $*"; }
bgi_fail() {
  echo "$bgi_name: $*" >&2
  exit 1
}
bgi_usage_error() {
  echo "$bgi_name: $* (try --help)" >&2
  exit 2
}

# The header comment of the script being run: the lines after the first (#!) up to the
# first line that is not a comment, without their "# ".
bgi_help() {
  sed -n '2,${/^#/!q;s/^# \{0,1\}//p}' "${BASH_SOURCE[-1]}"
}

# bgi_parse ALLOWED "$@": reads the script's arguments; ALLOWED is a list of words:
#   --flag       taken alone; sets opt_flag=1 (dashes become underscores), else 0
#   --name=      takes a value, as --name VALUE or --name=VALUE; sets opt_name
#   --           the words after a -- go to the array bgi_rest
#   WORD...      any number of other words, in the array bgi_args
#   [WORD]       at most one such word, in bgi_args
# -h and --help print the header comment and end the script. Anything else is a usage
# error.
bgi_parse() {
  local allowed=" $1 " word name positional=none
  shift
  bgi_args=()
  bgi_rest=()
  for word in $allowed; do
    case "$word" in
      --*=) name="${word%=}" && printf -v "opt_$(bgi_option_name "$name")" '%s' "" ;;
      --) ;;
      --*) printf -v "opt_$(bgi_option_name "$word")" '%s' 0 ;;
      \[*\]) positional=one ;;
      *...) positional=many ;;
    esac
  done
  while (($#)); do
    case "$1" in
      -h | --help)
        bgi_help
        exit 0
        ;;
      --)
        [[ "$allowed" == *" -- "* ]] || bgi_usage_error "takes no '--'"
        shift
        bgi_rest=("$@")
        return
        ;;
      --*=*)
        name="${1%%=*}"
        [[ "$allowed" == *" $name= "* ]] || bgi_usage_error "unknown option '$name'"
        printf -v "opt_$(bgi_option_name "$name")" '%s' "${1#*=}"
        ;;
      -*)
        if [[ "$allowed" == *" $1= "* ]]; then
          (($# > 1)) || bgi_usage_error "$1 takes a value"
          printf -v "opt_$(bgi_option_name "$1")" '%s' "$2"
          shift
        elif [[ "$allowed" == *" $1 "* ]]; then
          printf -v "opt_$(bgi_option_name "$1")" '%s' 1
        else
          bgi_usage_error "unknown option '$1'"
        fi
        ;;
      *)
        case "$positional" in
          none) bgi_usage_error "takes no argument '$1'" ;;
          one) ((${#bgi_args[@]} == 0)) || bgi_usage_error "takes one argument, not '$1' too" ;;
        esac
        bgi_args+=("$1")
        ;;
    esac
    shift
  done
}
bgi_option_name() {
  local name="${1#--}"
  echo "${name//-/_}"
}

# bgi_small_machine WHAT: true on a machine of fewer than 8 processors, where the heavy
# suites run their smoke part; then says so, WHAT being that part.
bgi_small_machine() {
  ((bgi_cores < bgi_small_cores)) || return 1
  bgi_say "$bgi_cores processors, fewer than $bgi_small_cores: the smoke part alone ($*)"
}

bgi_path() {
  if [[ "$1" == /* ]]; then echo "$1"; else echo "$bgi_root/$1"; fi
}

# bgi_configure DIR ARG...: configures the CMake tree DIR (from the repository root
# when relative) with these arguments; a new tree uses Ninja, one configured before keeps
# its generator. Quiet: CMake's output goes to DIR/configure.log, shown if it fails.
# One configure or build at a time in a tree (a lock in it): steps that run side by
# side and use the same tree wait for each other rather than write the same files.
bgi_configure() {
  local dir
  dir="$(bgi_path "$1")"
  shift
  mkdir -p "$dir"
  (
    flock 9
    local generator=()
    [[ -f "$dir/CMakeCache.txt" ]] || generator=(-G Ninja)
    cmake -S "$bgi_root" -B "$dir" "${generator[@]}" "$@" >"$dir/configure.log" 2>&1 || {
      cat "$dir/configure.log" >&2
      bgi_fail "configuring $dir failed"
    }
  ) 9>"$dir/.build.lock"
}

# bgi_build DIR [TARGET...]: builds the tree (these targets of it) with the job count,
# under the tree's lock (above).
bgi_build() {
  local dir
  dir="$(bgi_path "$1")"
  shift
  local targets=()
  (($#)) && targets=(--target "$@")
  (
    flock 9
    cmake --build "$dir" -j "$bgi_jobs" "${targets[@]}"
  ) 9>"$dir/.build.lock"
}

# The native tree whose programs the checks of other builds compare with (the games
# and examples on the headless backend): build/, the tree of scripts/setup.sh, or
# BGI_NATIVE_BUILD. bgi_native_targets TARGET... builds those
# targets there, configuring the tree as setup.sh does when it is not there yet.
bgi_native() { bgi_path "${BGI_NATIVE_BUILD:-build}"; }
bgi_native_targets() {
  local native
  native="$(bgi_native)"
  [[ -f "$native/CMakeCache.txt" ]] || bgi_configure "$native"
  bgi_build "$native" "$@" >/dev/null
}

# bgi_cache_dir KIND: a folder for what is slow to make and depends only on versions
# (the libraries built for Windows and for the web), kept between runs and clones:
# BGI_CACHE_DIR, else $XDG_CACHE_HOME/chalk, else ~/.cache/chalk; KIND below it.
bgi_cache_dir() {
  local base="${BGI_CACHE_DIR:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/chalk}"
  mkdir -p "$base/$1"
  echo "$base/$1"
}

# bgi_cache_key WORD...: the words joined by '-', with what a folder name should not
# hold (':' of an epoch, '~', '/') as '_'.
bgi_cache_key() {
  local IFS=-
  local key="$*"
  echo "${key//[^A-Za-z0-9.+_-]/_}"
}

# bgi_cached DIR COMMAND...: makes the cache folder DIR by running COMMAND with DIR as
# its last argument, unless a run before finished it (DIR/.made says so). One run at a
# time makes it (a lock beside it); a folder left half made is emptied and made anew.
# COMMAND runs under set -e (call bgi_cached as a command of its own, not in a test).
bgi_cached() {
  local dir="$1"
  shift
  mkdir -p "$(dirname "$dir")"
  (
    flock 9
    [[ -f "$dir/.made" ]] && exit 0
    rm -rf "$dir"
    mkdir -p "$dir"
    "$@" "$dir"
    touch "$dir/.made"
  ) 9>"$dir.lock"
}

# bgi_checked_script TEXT DIR FILE: writes the headless script TEXT to FILE, each line
# `check NAME` as `snap DIR/NAME.ppm`; the names go to the array bgi_checks.
bgi_checked_script() {
  local command name
  bgi_checks=()
  : >"$3"
  while read -r command name; do
    if [[ "$command" == check ]]; then
      echo "snap $2/$name.ppm" >>"$3"
      bgi_checks+=("$name")
    else
      echo "$command $name" >>"$3"
    fi
  done <<<"$1"
}

# bgi_check_pictures REFS DIR: each snapshot DIR/NAME.ppm of bgi_checks must equal the
# reference picture REFS/NAME.png, pixel for pixel (ImageMagick's compare).
bgi_check_pictures() {
  local name differing
  for name in "${bgi_checks[@]}"; do
    if ! differing="$(compare -metric AE "$1/$name.png" "$2/$name.ppm" null: 2>&1)" ||
      [[ "$differing" != 0 ]]; then
      bgi_fail "$name: $differing pixels differ from $1/$name.png"
    fi
  done
}
