#!/usr/bin/env bash
# Runs the same classic loop programs in meridolan and, side by side, in the
# BASIC interpreters that Debian packages (yabasic, bwbasic, brandy), and prints
# statements per second and the ratio of meridolan to each.
#   bench/run.sh [path/to/meridolan]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
meridolan="${1:-$here/../build/meridolan}"
progs="$here/programs"
export QT_QPA_PLATFORM=offscreen SDL_VIDEODRIVER=dummy
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

# name : statements executed by one run (the same count for every interpreter)
benches=(
  "int_loop:4000000"
  "real_loop:4000000"
  "string_build:2040000"
  "array_fill_sum:2000200"
  "gosub:2000000"
  "sub_calls:2000000"
)

seconds() {  # seconds taken by a command, or "-" when it fails
  local t0 t1
  t0=$(date +%s.%N)
  if ! timeout 300 "$@" </dev/null >/dev/null 2>&1; then echo "-"; return; fi
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l
}

run() {  # interpreter program-file
  case "$1" in
    meridolan) seconds "$meridolan" "$2" ;;
    yabasic) seconds yabasic "$2" ;;
    bwbasic) seconds bwbasic "$2" ;;
    brandy) seconds brandy -quit "$2" ;;
  esac
}

printf '%-16s %14s %14s %14s %14s   %s\n' program meridolan yabasic bwbasic brandy "ratio meridolan/other"
for b in "${benches[@]}"; do
  name="${b%%:*}"; count="${b##*:}"
  declare -A rate=()
  for interp in meridolan yabasic bwbasic brandy; do
    case "$interp" in
      meridolan) f="$progs/$name.bas" ;;
      yabasic) f="$progs/$name.yab" ;;
      bwbasic) f="$progs/$name.bwb" ;;
      brandy) f="$progs/$name.bbc" ;;
    esac
    if [ ! -f "$f" ] || ! command -v "${interp/meridolan/$meridolan}" >/dev/null 2>&1; then
      rate[$interp]="-"; continue
    fi
    s=$(run "$interp" "$f")
    if [ "$s" = "-" ]; then rate[$interp]="-"; else rate[$interp]=$(echo "$count / $s" | bc); fi
  done
  ratios=""
  for other in yabasic bwbasic brandy; do
    if [ "${rate[meridolan]}" != "-" ] && [ "${rate[$other]}" != "-" ]; then
      ratios+=" $other x$(echo "scale=2; ${rate[meridolan]} / ${rate[$other]}" | bc)"
    fi
  done
  printf '%-16s %14s %14s %14s %14s  %s\n' "$name" "${rate[meridolan]}" "${rate[yabasic]}" \
    "${rate[bwbasic]}" "${rate[brandy]}" "$ratios"
  unset rate
done
echo "(statements per second; - = not run)"
