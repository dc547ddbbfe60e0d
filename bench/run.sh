#!/usr/bin/env bash
# Runs the same programs in meridolan and, side by side, in the BASIC
# interpreters that Debian packages (yabasic, bwbasic, brandy): each program
# several times, the interpreters alternating, and prints the median time of
# each and the ratios of meridolan's time to theirs (above 1: meridolan is
# slower). Programs that give a result (meridolan: a trace file named
# result_<value>; yabasic: its output; brandy: the file result.txt) have it
# compared across the interpreters.
#   bench/run.sh [path/to/meridolan] [runs]     (default build/meridolan, 5)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
meridolan="$(realpath "${1:-$here/../build/meridolan}")"
runs="${2:-5}"
progs="$here/programs"
export QT_QPA_PLATFORM=offscreen SDL_VIDEODRIVER=dummy
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

benches=(${BENCHES:-int_loop real_loop string_build array_fill_sum gosub sub_calls while_loop fibonacci_sub bubble_sort nested_if sieve startup
         math_plain math_functions string_functions})
interps=(meridolan yabasic bwbasic brandy)

file_of() {  # interpreter bench
  case "$1" in
    meridolan) echo "$progs/$2.bas" ;;
    yabasic) echo "$progs/$2.yab" ;;
    bwbasic) echo "$progs/$2.bwb" ;;
    brandy) echo "$progs/$2.bbc" ;;
  esac
}

available() {  # interpreter
  case "$1" in
    meridolan) [ -x "$meridolan" ] ;;
    *) command -v "$1" >/dev/null 2>&1 ;;
  esac
}

# Runs one program in a fresh folder; prints "seconds result" ("-" when it failed).
run_once() {  # interpreter file
  local d="$work/run" t0 t1 ok=1 result="-"
  rm -rf "$d"; mkdir -p "$d"
  t0=$(date +%s.%N)
  case "$1" in
    meridolan) (cd "$d" && timeout 300 "$meridolan" "$2" </dev/null >/dev/null 2>&1) || ok=0 ;;
    yabasic) (cd "$d" && timeout 300 yabasic "$2" </dev/null >"$d/out" 2>/dev/null) || ok=0 ;;
    bwbasic) (cd "$d" && timeout 300 bwbasic "$2" </dev/null >"$d/out" 2>/dev/null) || ok=0 ;;
    brandy) (cd "$d" && timeout 300 brandy -quit "$2" </dev/null >/dev/null 2>&1) || ok=0 ;;
  esac
  t1=$(date +%s.%N)
  case "$1" in
    meridolan) f=$(ls "$d" | grep '^result_' | head -1 || true); [ -n "$f" ] && result="${f#result_}" ;;
    yabasic) [ -s "$d/out" ] && result="$(tr -d '\r' <"$d/out" | tail -1 | tr -d ' ')" ;;
    brandy) [ -s "$d/result.txt" ] && result="$(tr -d '\r\n ' <"$d/result.txt")" ;;
  esac
  if [ "$ok" = 1 ]; then echo "$(echo "$t1 - $t0" | bc -l) $result"; else echo "- -"; fi
}

median() { sort -g | awk '{a[NR]=$1} END {if (NR==0) print "-"; else print a[int((NR+1)/2)]}'; }

same() {  # two results: equal texts, or numbers within a relative 1e-9
  awk -v a="$1" -v b="$2" 'BEGIN {
    if (a == b) exit 0
    if (a+0 == a && b+0 == b) { d = a - b; if (d < 0) d = -d; m = (a < 0 ? -a : a); if (m < 1) m = 1
      exit (d / m < 1e-9) ? 0 : 1 }
    exit 1 }'
}

printf '%-17s %10s %10s %10s %10s  %-14s %-14s %s\n' program meridolan yabasic bwbasic brandy \
  "mer/yabasic" "mer/brandy" results
for b in "${benches[@]}"; do
  declare -A times=() results=()
  for ((r = 1; r <= runs; r++)); do
    # The order alternates from one run to the next.
    if ((r % 2)); then order=("${interps[@]}"); else order=(brandy bwbasic yabasic meridolan); fi
    for i in "${order[@]}"; do
      f=$(file_of "$i" "$b")
      [ -f "$f" ] && available "$i" || continue
      read -r s res < <(run_once "$i" "$f")
      [ "$s" = "-" ] && continue
      times[$i]+="$s "
      [ "$res" != "-" ] && results[$i]="$res"
    done
  done
  declare -A med=()
  for i in "${interps[@]}"; do med[$i]=$(echo "${times[$i]:-}" | tr ' ' '\n' | { grep . || true; } | median); done
  ratio() { if [ "${med[meridolan]}" != "-" ] && [ "${med[$1]}" != "-" ]; then
      echo "x$(echo "scale=2; ${med[meridolan]} / ${med[$1]}" | bc)"; else echo "-"; fi; }
  check=""
  if [ -n "${results[meridolan]:-}" ]; then
    check="meridolan=${results[meridolan]}"
    for i in yabasic brandy; do
      [ -n "${results[$i]:-}" ] || continue
      if same "${results[meridolan]}" "${results[$i]}"; then check+=" $i:same"; else check+=" $i:DIFFERS(${results[$i]})"; fi
    done
  fi
  fmt() { [ "$1" = "-" ] && echo "-" || printf '%.3f' "$1"; }
  printf '%-17s %10s %10s %10s %10s  %-14s %-14s %s\n' "$b" "$(fmt "${med[meridolan]}")" \
    "$(fmt "${med[yabasic]}")" "$(fmt "${med[bwbasic]}")" "$(fmt "${med[brandy]}")" \
    "$(ratio yabasic)" "$(ratio brandy)" "$check"
  unset times results med
done
echo "(median seconds of $runs runs; ratios are meridolan's time over the other's; - = not run)"
