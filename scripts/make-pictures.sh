#!/usr/bin/env bash
# Remakes the pictures in docs/pictures/ that the README shows, from the real programs
# run on the headless backend: each is played by a script into a moment worth showing
# and snapped there.
#
#   scripts/make-pictures.sh    builds what is missing in build/, then writes
#                               docs/pictures/slider.png, blaster.png and house.png
#
# BGI_BUILD_DIR overrides the build directory, as for setup.sh. The pictures come out
# the same on every run: time is virtual on the headless backend, the program's own
# clock too, and slider's random scramble is seeded from that clock, which BGI_START
# sets. Fonts are what fontconfig finds, so another set of fonts draws other text.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bgi_parse '' "$@"
dir="$(bgi_path "${BGI_BUILD_DIR:-build}")"
out="$bgi_root/docs/pictures"

[[ -f "$dir/CMakeCache.txt" ]] || bgi_configure "$dir"
bgi_build "$dir" slider blaster example_house

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shoot NAME PROGRAM [WRAPPER...]: runs PROGRAM headless on the script read from
# standard input, in which @OUT@ stands for docs/pictures; the program must end with
# status 0 and have answered every snap.
shoot() {
  local name="$1" program="$2"
  shift 2
  sed "s|@OUT@|$out|g" >"$work/$name.txt"
  local status=0
  env -u BGI_SCREEN -u BGI_KEYS -u BGI_SCALE TZ=UTC \
    BGI_BACKEND=headless BGI_SCRIPT="$work/$name.txt" BGI_REPLY="$work/$name.reply" \
    "$@" "$program" </dev/null || status=$?
  local wanted got
  wanted="$(grep -c '^snap ' "$work/$name.txt")"
  got="$(grep -c '^snap ' "$work/$name.reply" || true)"
  if ((status != 0 || got != wanted)); then
    bgi_fail "$name ended with status $status after $got of $wanted snaps"
  fi
  grep '^snap ' "$work/$name.reply" | sed "s|^snap $bgi_root/|wrote |"
}

# slider: the title, the opening scramble, then the first level's board (scrambled
# from the seed of 2026-01-01 12:00:00 UTC, which leaves the empty place at the top
# left) after the player has slid three tiles; then q and N end the program. Its read
# of the clock at its start lets 1 ms of virtual time pass, so the first key comes at
# 3001 ms, where the title has been up for 3 s.
shoot slider "$dir/games/slider/slider" env BGI_START=2026-01-01T12:00:00 <<'EOF'
wait 3001
key Space
wait 500
key Space
wait 1500
click 340 120
wait 200
click 340 200
wait 200
click 420 200
wait 200
snap @OUT@/slider.png
key q
wait 200
key N
EOF

# blaster: through the story and the instructions into a game; the hidden key c
# counts the score up one a frame to 40, where the warning screen brings on the last
# phase with its two craft. There the ship moves and fires under their fire; then Esc,
# N and a key on the credits screen end the program.
{
  cat <<'EOF'
wait 500
key Space
wait 500
key Space
wait 500
key Space
move 400 560
wait 100
EOF
  for ((i = 0; i < 40; ++i)); do printf 'key c\nwait 20\n'; done
  # 51 ms: a wait of 50 would end as a frame's delay ends, where the script's next line
  # (the first move) is read before the frame goes on; one later, after it, as always.
  printf 'wait 300\nkey Space\nwait 51\n'
  for ((i = 0; i <= 12; ++i)); do
    x=$((250 + (i * 37) % 300))
    printf 'move %d 560\nclick %d 560\nwait 120\n' "$x" "$x"
  done
  cat <<'EOF'
snap @OUT@/blaster.png
key Esc
wait 100
key N
wait 100
key Space
EOF
} | shoot blaster "$dir/games/blaster/blaster"

# One of the example programs: examples/house.c, flood-filled figures.
shoot house "$dir/examples/house" <<'EOF'
wait 500
snap @OUT@/house.png
key Space
EOF
